// Waits on the server have bounds: a server that accepts but does not answer, and a statement
// behind another client's lock, end in the usual box within their bound; the program stays
// usable, and once the cause is gone the next press completes. The bounds are shortened here.
#include "Connection.h"
#include "MainWindowDriver.h"
#include "MessageBoxWatcher.h"
#include "MessageBoxes.h"
#include "QtTestMain.h"
#include "StatusLineTexts.h"
#include "TestServer.h"
#include "Unit1ceate.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

using testing_support::click;
using testing_support::clickEndsTheProgram;
using testing_support::MessageBoxWatcher;
using testing_support::numberedStatusLines;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::SplashCloser;
using testing_support::startMainWindow;
using testing_support::statusTexts;

namespace {

constexpr unsigned int kConnectSeconds = 2;
constexpr unsigned int kLockWaitSeconds = 2;
constexpr unsigned int kNoAnswerSeconds = 4;
// Time beyond its bound that a wait may take to reach the screen on a loaded machine.
constexpr qint64 kSlackMilliseconds = 3000;

ledger::ConnectionSettings shortenedBounds(const OwnServer& server)
{
    ledger::ConnectionSettings settings = server.settings();
    settings.connectTimeoutSeconds = kConnectSeconds;
    settings.lockWaitSeconds = kLockWaitSeconds;
    settings.noAnswerSeconds = kNoAnswerSeconds;
    return settings;
}

bool endedWithin(const QElapsedTimer& clock, unsigned int boundSeconds, const char* what)
{
    const qint64 elapsed = clock.elapsed();
    qInfo("%s: the box came after %lld ms (bound %u s)", what, elapsed, boundSeconds);
    return elapsed < boundSeconds * 1000 + kSlackMilliseconds;
}

// Counts the window's paint events.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class BoundedWaitsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<OwnServer> server;

    std::unique_ptr<TForm1> startTool() { return startMainWindow(shortenedBounds(*server)); }

private slots:
    void init()
    {
        server = std::make_unique<OwnServer>();
        query(*server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    }
    void cleanup() { server.reset(); }

    void aServerThatDoesNotAnswerAtStartUpGivesTheFailureBox()
    {
        // Only the connect bound may end this wait: were the no-answer bound used instead, the
        // box would come long after connect plus slack.
        ledger::ConnectionSettings settings = shortenedBounds(*server);
        settings.noAnswerSeconds = 60;
        server->pause();
        SplashCloser closer;
        MessageBoxWatcher boxes(MessageBoxWatcher::Answer::Escape);
        QElapsedTimer clock;
        clock.start();
        TForm1 form(settings);

        QVERIFY(endedWithin(clock, kConnectSeconds, "start-up, server stopped"));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, kConfirmationCaption);
        QVERIFY(!form.connection().isOpen());

        server->resume();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(clickEndsTheProgram(form, "Button1"));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Adatbázis létrehozás befejeződött. "));
    }

    void aServerThatStopsAnsweringDuringACommandCostsThatCommandOnly()
    {
        auto form = startTool();
        server->pause();
        MessageBoxWatcher boxes;
        QElapsedTimer clock;
        clock.start();

        click(*form, "Button1");

        QVERIFY(endedWithin(clock, kNoAnswerSeconds, "command, server stopped"));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.seen[0].text,
                 QStringLiteral("SQL Error: Lost connection to server during query."));
        QCOMPARE(statusTexts(*form), numberedStatusLines());
        QVERIFY(form->isVisible());
        // Counted as lost: the next statement opens a fresh connection.
        QVERIFY(!form->connection().isOpen());

        server->resume();
        QVERIFY(clickEndsTheProgram(*form, "Button1"));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Adatbázis létrehozás befejeződött. "));
    }

    void aLockHeldByAnotherClientEndsTheCommandWithTheServersMessage_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("message");
        // The create-database statement waits for the table lock; nothing is dropped.
        QTest::newRow("LOCK TABLES")
            << QStringLiteral("LOCK TABLES tavrik2010.fej WRITE")
            << QStringLiteral("SQL Error: A program tábláit egy másik kapcsolat használja, ezért a "
                              "létrehozás az első törlés előtt leállt: a tavrik2010 adatbázis minden "
                              "táblája és sora megmaradt. Zárja be a táblákat használó programot, "
                              "vagy várja meg, amíg végez, majd nyomja meg ismét a Létrehoz gombot.");
        // The grant waits for the global read lock, which lock_wait_timeout does not bound.
        QTest::newRow("FLUSH TABLES WITH READ LOCK")
            << QStringLiteral("FLUSH TABLES WITH READ LOCK")
            << QStringLiteral("SQL Error: Query execution was interrupted (max_statement_time exceeded)");
    }

    void aLockHeldByAnotherClientEndsTheCommandWithTheServersMessage()
    {
        QFETCH(QString, lock);
        QFETCH(QString, message);
        query(*server, "CREATE DATABASE tavrik2010");
        query(*server, "CREATE TABLE tavrik2010.fej (fID INT)");
        ledger::Connection otherClient(server->settings());
        otherClient.execute(lock.toStdString());
        auto form = startTool();
        MessageBoxWatcher boxes;
        QElapsedTimer clock;
        clock.start();

        click(*form, "Button1");

        QVERIFY(endedWithin(clock, kLockWaitSeconds, qPrintable(lock)));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.seen[0].text, message);
        QCOMPARE(statusTexts(*form), numberedStatusLines());
        QVERIFY(form->isVisible());
        // The server ended the statement itself: the connection goes on serving.
        QVERIFY(form->connection().isOpen());

        otherClient.close();
        QVERIFY(clickEndsTheProgram(*form, "Button1"));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Adatbázis létrehozás befejeződött. "));
    }

    // While a command waits on another client's lock the window lives: it repaints and handles
    // events (on Windows a window silent for five seconds is "Not responding"), a second click
    // does nothing, and closing it waits for the command and its box.
    void aCommandWaitingOnTheServerLeavesTheWindowAlive()
    {
        query(*server, "CREATE DATABASE tavrik2010");
        query(*server, "CREATE TABLE tavrik2010.fej (fID INT)");
        ledger::Connection otherClient(server->settings());
        otherClient.execute("LOCK TABLES tavrik2010.fej WRITE");
        ledger::ConnectionSettings settings = shortenedBounds(*server);
        settings.lockWaitSeconds = 60; // released by the test long before
        auto form = startMainWindow(settings);
        MessageBoxWatcher boxes;
        PaintCounter paints(*form);

        bool closeRefused = false;
        int paintsBefore = -1;
        int paintsAfter = -1;
        QTimer::singleShot(300, form.get(), [&] {
            paintsBefore = paints.count;
            form->update();
            click(*form, "Button1");
            click(*form, "Button3");
            closeRefused = !form->close();
            QTimer::singleShot(300, form.get(), [&] {
                paintsAfter = paints.count;
                otherClient.close();
            });
        });
        click(*form, "Button3");

        QVERIFY2(paintsAfter >= 0, "no event was handled while the command waited");
        QVERIFY2(paintsAfter > paintsBefore, "the window did not repaint while the command waited");
        QVERIFY(closeRefused);
        // One command ran: one box, the deletion's.
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Adatbázis törlése befejeződött. "));
        QVERIFY(!form->isVisible());
        QCOMPARE(query(*server, "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                                "SCHEMA_NAME = 'tavrik2010'").at(0).at(0).value_or(""),
                 std::string("0"));
    }
};

TAVRIK_QTEST_MAIN(BoundedWaitsWindowTest)
#include "BoundedWaitsWindowTest.moc"
