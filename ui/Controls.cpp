#include "Controls.h"

#include "FormFont.h"

#include <QPalette>

namespace {

void applyColour(QLabel* label, TextColour colour)
{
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

QLabel* makeLabel(QWidget* parent, const LabelSpec& spec)
{
    auto* label = new QLabel(spec.text, parent);
    label->setObjectName(QString::fromLatin1(spec.name));
    label->setFont(formFont(spec.pixelSize, spec.bold));
    label->setAlignment(spec.alignment | Qt::AlignTop);
    label->setAutoFillBackground(spec.opaque);
    applyColour(label, spec.colour);

    QRect geometry = spec.geometry;
    const int missing = label->sizeHint().width() - geometry.width();
    if (missing > 0) {
        if (spec.alignment & Qt::AlignHCenter)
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
