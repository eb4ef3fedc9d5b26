#include "BevelPanel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
}

BevelPanel::BevelPanel(QWidget* parent)
    : QFrame(parent)
{
    QPalette silver = palette();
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
