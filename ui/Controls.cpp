/*
 * Turns a label's layout data into a QLabel owned by its parent. Font, text and colour go on
 * first, because the final box is worked out from the size the finished label asks for. Labels
 * that follow their text skip that step and are resized at each change of text instead.
 */
#include "Controls.h"

#include "FormFont.h"

#include <QPalette>

namespace {

void applyColour(QLabel* label, TextColour colour)
{
    // This copy holds the colours inherited from the parent, so a parent with a palette of its own
    // must have set it before its labels are made.
    QPalette palette = label->palette();
    switch (colour) {
    case TextColour::Inherited:
        return;
    case TextColour::Window:
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Base));
        break;
    case TextColour::WindowText:
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
        break;
    case TextColour::CaptionText:
        palette.setColor(QPalette::WindowText, Qt::white);
        break;
    case TextColour::Black:
        palette.setColor(QPalette::WindowText, Qt::black);
        break;
    }
    label->setPalette(palette);
}

} // namespace

QLabel* makeLabel(QWidget* parent, const LabelLayout& layout)
{
    auto* label = new QLabel(layout.text, parent);
    label->setObjectName(QString::fromLatin1(layout.name));
    label->setFont(formFont(layout.pixelSize, layout.bold));
    label->setAlignment(layout.alignment | Qt::AlignTop);
    label->setAutoFillBackground(layout.opaque);
    applyColour(label, layout.colour);

    QRect geometry = layout.geometry;
    // For a centred box at x 160, 127 wide, whose text needs 147, missing is 20: it moves to x 150
    // and becomes 147 wide, keeping its centre.
    const int missing = label->sizeHint().width() - geometry.width();
    if (missing > 0) {
        if (layout.alignment & Qt::AlignHCenter)
            geometry.translate(-missing / 2, 0);
        geometry.setWidth(geometry.width() + missing);
    }
    label->setGeometry(geometry);
    return label;
}

QLabel* makeAutoSizeLabel(QWidget* parent, const char* name, QPoint position, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(position);
    setAutoSizeText(label, text);
    return label;
}

void setAutoSizeText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}
