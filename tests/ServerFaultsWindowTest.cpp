// The windows when the server is gone, refuses the login, or restarts while the tool waits.
#include "MessageBoxWatcher.h"
#include "QtTestMain.h"
#include "TestServer.h"
#include "Unit1ceate.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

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
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Confirm"));
        QVERIFY(boxes.seen[0].text.startsWith(kFailureFirstLine));
        QVERIFY(!form.connection().isOpen());
    }

    // The lost connection shows on the first statement after the restart; the program stays
    // open, and the next command runs on a fresh connection.
    void aServerRestartedWhileTheToolWaitsCostsOneCommandNotTheProgram()
    {
        query(*server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
        SplashCloser closer;
        TForm1 form(server->settings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.connection().isOpen());

        server->kill();
        server->restart();

        MessageBoxWatcher boxes;
        auto* remove = form.findChild<QPushButton*>(QStringLiteral("Button3"));
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("SQL Error: ")),
                 qPrintable(boxes.seen[0].text));
        QCOMPARE(form.statusLine(1)->text(), QStringLiteral("1."));

        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Adatbázis törlése befejeződött. "));
        QCOMPARE(form.statusLine(1)->text(), QString());
        QVERIFY(form.isVisible());
    }
};

TAVRIK_QTEST_MAIN(ServerFaultsWindowTest)
#include "ServerFaultsWindowTest.moc"
