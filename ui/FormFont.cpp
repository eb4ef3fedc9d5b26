/*
 * Builds the windows' font from one family name and registers, under that same name, the faces Qt
 * tries in order when the system lacks it.
 */
#include "FormFont.h"

#include <QStringList>

namespace {
const QString kFormFontFamily = QStringLiteral("MS Sans Serif");
}

QFont formFont(int pixelSize, bool bold)
{
    QFont font(kFormFontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void installFormFontSubstitute()
{
    QFont::insertSubstitutions(kFormFontFamily, QStringList
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}
