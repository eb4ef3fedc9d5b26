// Rules of the windows that need no server: the splash panel's bevel, and which answers of the
// connection-failure box count as Yes.
#include "MessageBoxWatcher.h"
#include "MessageBoxes.h"
#include "QtTestMain.h"
#include "Unit1about.h"

#include <QApplication>
#include <QImage>

using testing_support::MessageBoxWatcher;

namespace {

const QColor kDark(0x80, 0x80, 0x80);
const QColor kLight(Qt::white);
const QColor kSilver(0xC0, 0xC0, 0xC0);

} // namespace

class WindowRulesTest : public QObject {
    Q_OBJECT

private slots:
    void theSplashPanelHasALoweredOuterAndARaisedInnerRingOfOnePixel()
    {
        TAboutBox splash;
        auto* panel = splash.findChild<QWidget*>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        const QImage image = panel->grab().toImage();
        QCOMPARE(image.size(), QSize(425, 297));
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        const int midX = image.width() / 2;
        const int midY = image.height() / 2;

        struct Probe {
            const char* where;
            QPoint point;
            QColor expected;
        };
        const Probe probes[] = {
            {"outer top", {midX, 0}, kDark},          {"outer left", {0, midY}, kDark},
            {"outer bottom", {midX, bottom}, kLight}, {"outer right", {right, midY}, kLight},
            {"inner top", {midX, 1}, kLight},         {"inner left", {1, midY}, kLight},
            {"inner bottom", {midX, bottom - 1}, kDark},
            {"inner right", {right - 1, midY}, kDark},
            // No third ring: the panel's silver starts right inside the two.
            {"inside top", {midX, 2}, kSilver},       {"inside left", {2, midY}, kSilver},
            {"inside bottom", {midX, bottom - 2}, kSilver},
            {"inside right", {right - 2, midY}, kSilver},
        };
        for (const Probe& probe : probes)
            QVERIFY2(image.pixelColor(probe.point) == probe.expected,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(probe.where),
                                                            image.pixelColor(probe.point).name())));
    }

    void onlyTheYesButtonOfTheConfirmationBoxCountsAsYes_data()
    {
        QTest::addColumn<MessageBoxWatcher::Answer>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << MessageBoxWatcher::Answer::FirstButton << true;
        QTest::newRow("Escape") << MessageBoxWatcher::Answer::Escape << false;
        QTest::newRow("close box") << MessageBoxWatcher::Answer::CloseBox << false;
    }

    void onlyTheYesButtonOfTheConfirmationBoxCountsAsYes()
    {
        QFETCH(MessageBoxWatcher::Answer, answer);
        QFETCH(bool, yes);
        MessageBoxWatcher boxes(answer);
        QCOMPARE(confirmWithYes(QStringLiteral("Hiba.")), yes);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QApplication::activeModalWidget());
    }
};

TAVRIK_QTEST_MAIN(WindowRulesTest)
#include "WindowRulesTest.moc"
