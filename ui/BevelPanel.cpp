#include "BevelPanel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
}

// The panel is silver whatever the desktop's theme, so the labels on it take the classic light
// palette's colours, not the theme's: a dark theme's light text would vanish on silver. The
// window colour (Base) is white, the window text (Text, WindowText) black.
BevelPanel::BevelPanel(QWidget* parent)
    : QFrame(parent)
{
    QPalette silver = palette();
    silver.setColor(QPalette::Base, Qt::white);
    silver.setColor(QPalette::Text, Qt::black);
    silver.setColor(QPalette::WindowText, Qt::black);
    silver.setColor(QPalette::Window, kSilver);
    silver.setColor(QPalette::Light, Qt::white);
    silver.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    setPalette(silver);
    setAutoFillBackground(true);
}

// Two rings of one pixel: the outer lowered (dark top and left, light bottom and right), the
// inner raised (the other way round).
void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    qDrawShadePanel(&painter, outer, palette(), true, 1);
    qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
}
