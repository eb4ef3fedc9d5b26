// Rules of the windows that need no server: the splash panel's bevel and its colours under any
// desktop theme, and which answers of the connection-failure box count as Yes.
#include "MessageBoxWatcher.h"
#include "MessageBoxes.h"
#include "Unit1about.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <functional>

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

    // A dark desktop theme gives light text and dark backgrounds; on the fixed silver panel the
    // labels keep the colours of the classic light palette: window colour white, window text
    // black, caption text white.
    void theSplashLabelsKeepTheirColoursUnderADarkTheme_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("window colour") << "Label1" << QColor(Qt::white);
        QTest::newRow("window text, opaque") << "Label8" << QColor(Qt::black);
        QTest::newRow("the window's plain font, opaque") << "Label11" << QColor(Qt::black);
        QTest::newRow("caption text") << "Label7" << QColor(Qt::white);
        QTest::newRow("web address, window text") << "Label10" << QColor(Qt::black);
    }

    void theSplashLabelsKeepTheirColoursUnderADarkTheme()
    {
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        const QPalette desktop = QApplication::palette();
        QPalette dark = desktop;
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            dark.setColor(role, QColor(0x24, 0x24, 0x24));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(0xef, 0xef, 0xef));
        QApplication::setPalette(dark);

        TAboutBox splash;
        auto* shown = splash.findChild<QLabel*>(label);
        QVERIFY(shown);
        const QColor text = shown->palette().color(QPalette::WindowText);
        // Opaque labels are filled with the panel's silver, not the theme's window colour.
        const QColor fill = shown->palette().color(QPalette::Window);
        QApplication::setPalette(desktop);
        QCOMPARE(text, colour);
        QCOMPARE(fill, QColor(0xC0, 0xC0, 0xC0));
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
    }

    // A server's message may carry text that another account chose (a function's SIGNAL text,
    // an object's name): every box shows it as it is, never as markup with images and links.
    // The boxes need nothing of the tool's application object: this test runs them in a plain
    // QApplication, as the launcher's notice does.
    void everyBoxShowsItsTextAsPlainText_data()
    {
        QTest::addColumn<std::function<void(const QString&)>>("show");
        QTest::addColumn<QString>("caption");
        const QString caption = QStringLiteral("Tavrik2010_create");
        QTest::newRow("plain") << std::function<void(const QString&)>([caption](const QString& text) {
            showPlainMessage(nullptr, caption, text);
        }) << caption;
        QTest::newRow("error") << std::function<void(const QString&)>([caption](const QString& text) {
            showErrorBox(nullptr, caption, text);
        }) << caption;
        QTest::newRow("confirmation") << std::function<void(const QString&)>(
            [](const QString& text) { confirmWithYes(text); }) << kConfirmationCaption;
    }

    void everyBoxShowsItsTextAsPlainText()
    {
        QFETCH(std::function<void(const QString&)>, show);
        QFETCH(QString, caption);
        const QString markup = QStringLiteral(
            "SQL Error: <h2>Frissítés</h2><img src=\"/etc/shadow\"><a href=\"file:///root\">Tovább</a>");
        MessageBoxWatcher boxes;
        show(markup);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.front().title, caption);
        QCOMPARE(boxes.seen.front().text, markup);
        QCOMPARE(boxes.seen.front().textShownAs, Qt::PlainText);
    }
};

QTEST_MAIN(WindowRulesTest)
#include "WindowRulesTest.moc"
