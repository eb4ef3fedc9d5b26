/*
 * Builds two lists in the same line order, one read from the form's labels, one computed, so they
 * compare entry by entry.
 */
#include "StatusLineTexts.h"

#include "Unit1ceate.h"

#include <QLabel>

namespace testing_support {

QStringList statusTexts(const TForm1& form)
{
    QStringList texts;
    for (int line = 1; line <= 11; ++line)
        texts << form.statusLine(line)->text();
    return texts;
}

QStringList numberedStatusLines()
{
    QStringList texts;
    for (int line = 1; line <= 11; ++line)
        texts << QString::number(line) + u'.';
    return texts;
}

} // namespace testing_support
