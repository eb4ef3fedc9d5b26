// Start-up: the splash, the connection, and the failure box when no server answers.
#include "MessageBoxWatcher.h"
#include "MessageBoxes.h"
#include "QtTestMain.h"
#include "StatusLineTexts.h"
#include "TestServer.h"
#include "Unit1about.h"
#include "Unit1ceate.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>

using testing_support::MessageBoxWatcher;
using testing_support::numberedStatusLines;
using testing_support::SplashCloser;
using testing_support::statusTexts;
using testing_support::TestServer;

namespace {

// The failure tests compare the box's text with this whole string, so a moved line break or an
// added final newline fails them.
const QString kConnectionFailure = QStringLiteral(
    "Hiba. A MySQL adatbáziskezelöt nem találja.\n"
    "A program müködéséhez szükséges.\n"
    "Telepítés lépései:\n"
    "1.MySQL telepítés\n"
    "2.Ezen program futtatás.");

// Connections of the server's root other than the one asking.
int toolConnections(const TestServer& server)
{
    // CONNECTION_ID() leaves out the connection that runs this query, so an idle server gives 0
    // and one open main window gives 1. A missing result also reads as 0.
    return std::stoi(testing_support::scalar(server,
        "SELECT COUNT(*) FROM information_schema.PROCESSLIST "
        "WHERE USER = 'root' AND ID <> CONNECTION_ID()").value_or("0"));
}


} // namespace

// Qt Test runs the private slots in the order they are declared, all in one process and on one
// application object. What a test leaves behind, such as the terminated state, meets the tests
// after it, so a new test belongs above the last one.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void withTheServerTheMainWindowFollowsTheSplashWithoutAMessage()
    {
        const TestServer server = TestServer::shared();
        // The server ends the connections of the tests before this one a moment after they
        // closed: only the tool's are counted.
        QVERIFY(QTest::qWaitFor([&] { return toolConnections(server) == 0; }, 10000));
        splashShown = false;
        QPointer<TAboutBox> splash;
        // Stays -1 if the watch never catches the splash late enough, so the later comparison with
        // 0 fails instead of passing on a sample that was never taken.
        int connectionsDuringSplash = -1;
        QTimer watch;
        QElapsedTimer clock;
        // The form's constructor blocks while the splash is up, so the sample is taken from a
        // timer that fires in the event loop running meanwhile. Waiting past 2500 ms takes it near
        // the end of the 3 s, where a connection opened at any earlier point of the splash and
        // still held would be counted.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (AboutBox && AboutBox->isVisible() && clock.elapsed() > 2500) {
                splash = AboutBox;
                connectionsDuringSplash = toolConnections(server);
                watch.stop();
            }
        });
        watch.start(20);
        MessageBoxWatcher boxes;

        clock.start();
        TForm1 form(server.settings());
        const qint64 startUp = clock.elapsed();

        // The splash lasts its 3 s, never less: a precise timer never fires early (a coarse one
        // may, by up to 5 %).
        QVERIFY2(startUp >= 3000, qPrintable(QString::number(startUp)));
        QVERIFY(splash);
        QCOMPARE(splash->windowTitle(), QStringLiteral("Betöltés..."));
        QCOMPARE(connectionsDuringSplash, 0);
        QVERIFY(form.connection().isOpen());
        QCOMPARE(toolConnections(server), 1);
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(!Application::instance()->isTerminated());
        QCOMPARE(statusTexts(form), numberedStatusLines());
        // The QPointer turns null only when the splash object is deleted, so this waits for its
        // release and not merely for its hiding.
        QVERIFY(QTest::qWaitFor([&] { return splash.isNull(); }, 1000));
    }

    void closingTheSplashEarlyLetsStartUpGoOnAndTheTimerStillReleasesIt()
    {
        const TestServer server = TestServer::shared();
        splashShown = false;
        QElapsedTimer clock;
        clock.start();
        QPointer<TAboutBox> splash;
        {
            // Must exist before the form, whose constructor does not return until the splash is
            // gone.
            SplashCloser closer;
            TForm1 form(server.settings());
            splash = AboutBox;
            QVERIFY(clock.elapsed() < 2000);
            QVERIFY(form.connection().isOpen());
        }
        // The form is destroyed by now, yet the closed splash still exists, hidden. Closing it
        // therefore does not delete it, and neither does the end of the form.
        QVERIFY(splash);
        QVERIFY(!splash->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return splash.isNull(); }, 4000));
        // The clock started before the splash did, so a release by its 3 s timer cannot read less
        // than 3000 here, even though start-up itself took under 2000.
        QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
    }

    void onlyTheCreateButtonHasAHint()
    {
        SplashCloser closer;
        TForm1 form(TestServer::shared().settings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* create = form.findChild<QPushButton*>(QStringLiteral("Button1"));
        auto* remove = form.findChild<QPushButton*>(QStringLiteral("Button3"));
        QCOMPARE(create->text(), QStringLiteral("Létrehoz"));
        QCOMPARE(remove->text(), QStringLiteral("Adatbásis törlése"));

        QTest::mouseMove(create);
        QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
        QCOMPARE(QToolTip::text(), QStringLiteral("Az üres adatbázis létrehozása"));
        QToolTip::hideText();
        // With an empty toolTip property Qt has no hint to show, so this button needs no hovering.
        QVERIFY(remove->toolTip().isEmpty());
    }

    void withoutAServerDismissingTheBoxGoesOnAndEachCommandReportsTheFailure()
    {
        SplashCloser closer;
        // The box opens inside the form's constructor, so the watcher has to be running first.
        // Escape dismisses the box without counting as Yes, which is why the program is not
        // terminated below.
        MessageBoxWatcher boxes(MessageBoxWatcher::Answer::Escape);
        TForm1 form(testing_support::unreachableServer().settings);

        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, kConfirmationCaption);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Question);
        QCOMPARE(boxes.seen[0].buttons, QStringList{QStringLiteral("&Yes")});
        QCOMPARE(boxes.seen[0].text, kConnectionFailure);
        QVERIFY(!Application::instance()->isTerminated());
        QVERIFY(!form.connection().isOpen());

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Clearing the list makes the size of 1 stand for this click alone. The click returns only
        // after the watcher has answered the modal box, so its record is ready to check at once.
        for (const char* button : {"Button1", "Button3"}) {
            boxes.seen.clear();
            QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
            QCOMPARE(boxes.seen[0].title, Application::title());
            // Only the start is compared, as the box may add more after the server's message.
            QVERIFY2(boxes.seen[0].text.startsWith(
                         QString::fromStdString(testing_support::unreachableServer().message)),
                     qPrintable(boxes.seen[0].text));
            QCOMPARE(statusTexts(form), numberedStatusLines());
            QVERIFY(form.isVisible());
        }
    }

    // Last: Yes ends the program, which this process cannot take back.
    void withoutAServerYesEndsTheProgramBeforeTheMainWindowShows()
    {
        SplashCloser closer;
        // The default answer clicks the first button, which is the box's only one, Yes.
        MessageBoxWatcher boxes;
        TForm1 form(testing_support::unreachableServer().settings);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, kConnectionFailure);
        QVERIFY(Application::instance()->isTerminated());
        QVERIFY(!form.isVisible());
    }
};

TAVRIK_QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
