#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

// The windows' labels as data: each window lists its labels in a table and builds them here.

enum class TextColour {
    Inherited,
    Window,      // the background of a text field: white
    WindowText,  // the text on it: black
    CaptionText, // the text of an active title bar: white
    Black,
};

struct LabelLayout {
    const char* name;
    QRect geometry;
    QString text;
    int pixelSize = 11;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    TextColour colour = TextColour::Inherited;
    bool opaque = false;
};

// Places the label at its position with at least its size; a text wider than the box in the
// font at hand widens it (about its centre when centred) rather than being cut.
QLabel* makeLabel(QWidget* parent, const LabelLayout& layout);

// A label that sizes itself to its text, as the status lines do.
QLabel* makeAutoSizeLabel(QWidget* parent, const char* name, QPoint position, const QString& text);
void setAutoSizeText(QLabel* label, const QString& text);
