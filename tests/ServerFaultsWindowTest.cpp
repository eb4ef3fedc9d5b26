// The windows when the server is gone, refuses the login, or restarts while the tool waits.
#include "MainWindowDriver.h"
#include "MessageBoxWatcher.h"
#include "MessageBoxes.h"
#include "QtTestMain.h"
#include "TestServer.h"
#include "Unit1ceate.h"

#include <QElapsedTimer>
#include <QLabel>

using testing_support::click;
using testing_support::MessageBoxWatcher;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::scalar;
using testing_support::SplashCloser;

namespace {

const QString kFailureFirstLine = QStringLiteral("Hiba. A MySQL adatbáziskezelöt nem találja.");

} // namespace

class ServerFaultsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<OwnServer> server;

private slots:
    void init() { server = std::make_unique<OwnServer>(); }
    void cleanup() { server.reset(); }

    void startUpReportsAServerThatIsGoneOrRefusesTheLogin_data()
    {
        QTest::addColumn<bool>("killServer");
        QTest::addColumn<QString>("user");
        QTest::newRow("socket left behind by a killed server") << true << QString();
        QTest::newRow("login without an account") << false << QStringLiteral("nobody_here");
    }

    void startUpReportsAServerThatIsGoneOrRefusesTheLogin()
    {
        QFETCH(bool, killServer);
        QFETCH(QString, user);
        if (killServer)
            server->kill();
        ledger::ConnectionSettings settings = server->settings();
        settings.user = user.toStdString();

        SplashCloser closer;
        MessageBoxWatcher boxes(MessageBoxWatcher::Answer::Escape);
        QElapsedTimer clock;
        clock.start();
        TForm1 form(settings);

        QVERIFY2(clock.elapsed() < 5000, "start-up hung");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, kConfirmationCaption);
        QVERIFY(boxes.seen[0].text.startsWith(kFailureFirstLine));
        QVERIFY(!form.connection().isOpen());
    }

    // A server restarted while the window sat idle closed the tool's connection, but nothing of
    // the next command has been sent yet: the command opens a fresh connection and completes.
    // (A connection lost during a command ends that command: see bounded_waits_window_tests.)
    void aServerRestartedWhileTheToolSatIdleCostsNothing()
    {
        query(*server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
        SplashCloser closer;
        TForm1 form(server->settings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.connection().isOpen());

        server->kill();
        server->restart();
        QTest::qWait(1500); // idle past the second after which the connection is checked

        MessageBoxWatcher boxes;
        click(form, "Button3");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Adatbázis törlése befejeződött. "));
        QCOMPARE(form.statusLine(1)->text(), QString());
        QVERIFY(form.isVisible());
    }
};

TAVRIK_QTEST_MAIN(ServerFaultsWindowTest)
#include "ServerFaultsWindowTest.moc"
