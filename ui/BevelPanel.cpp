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

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    qDrawShadeRect(&painter, outer, palette(), true, 1);
    qDrawShadeRect(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
}
