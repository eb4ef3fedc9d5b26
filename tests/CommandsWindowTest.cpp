// The two buttons of the main window against a real server.
#include "MainWindowDriver.h"
#include "MessageBoxWatcher.h"
#include "QtTestMain.h"
#include "StatusLineTexts.h"
#include "TestServer.h"
#include "Unit1ceate.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>


using testing_support::click;
using testing_support::clickEndsTheProgram;
using testing_support::MessageBoxWatcher;
using testing_support::numberedStatusLines;
using testing_support::query;
using testing_support::scalar;
using testing_support::snapshotDatabases;
using testing_support::startMainWindow;
using testing_support::statusTexts;
using testing_support::TestServer;

namespace {

// The lines expected after a completed creation, one per ledger table and in the order statusTexts
// gives them. They are compared letter for letter, so the blank at each end and the uneven gap
// after the number ("2.Tételek" but "3. Sorszám") belong to the expected text.
const QStringList kReports = {
    QStringLiteral("1.Fej tábla létrehozva "),
    QStringLiteral("2.Tételek tábla létrehozva "),
    QStringLiteral("3. Sorszám tábla létrehozva "),
    QStringLiteral("4.Tavrik tábla létrehozva "),
    QStringLiteral("5.Kontir tábla létrehozva "),
    QStringLiteral("6.Kód tábla létrehozva "),
    QStringLiteral("7. Partner tábla létrehozva "),
    QStringLiteral("8. Munka tábla létrehozva "),
    QStringLiteral("9.Előírás tábla létrehozva "),
    QStringLiteral("10.Munka előírás tábla létrehozva "),
    QStringLiteral("11.Oszlopkód tábla létrehozva "),
};

// Asks the server itself instead of trusting the window. The count comes back as text, "1" or "0";
// a query without a value compares unequal to "1" and so reads as not there.
bool ledgerDatabaseExists(const TestServer& server)
{
    return scalar(server, "SELECT COUNT(*) FROM information_schema.SCHEMATA "
                          "WHERE SCHEMA_NAME = 'tavrik2010'") == "1";
}

// The cursor over the window each time a status line changes: while the command works.
class CursorWhileReporting : public QObject {
public:
    // Installs itself as event filter on the label, so the label must exist. Qt drops a destroyed
    // filter by itself, whichever of the two goes first.
    explicit CursorWhileReporting(QWidget* statusLine) { statusLine->installEventFilter(this); }
    // One entry per resize of the label, in order of arrival; a new text that leaves the label's
    // size alone adds none.
    QList<Qt::CursorShape> shapes;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            // Without an override cursor Qt returns null. That is recorded as the arrow, so a
            // missing wait cursor fails the comparison instead of ending the test program.
            const QCursor* cursor = QGuiApplication::overrideCursor();
            shapes << (cursor ? cursor->shape() : Qt::ArrowCursor);
        }
        // False passes the event on to the label; true would swallow its resize.
        return false;
    }
};

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. The tests
// share one server and change its global SQL mode and the database tavrik2010, so two runs against
// the same server would disturb each other.
class CommandsWindowTest : public QObject {
    Q_OBJECT

    TestServer server = TestServer::shared();
    // The server's mode as init found it; cleanup writes it back, and one test does so midway.
    std::string globalMode;

    std::unique_ptr<TForm1> startTool() { return startMainWindow(server.settings()); }

private slots:
    void init()
    {
        // Read before a test can change it. The fallback "" covers a query that gives no value.
        globalMode = scalar(server, "SELECT @@GLOBAL.sql_mode").value_or("");
        query(server, "DROP DATABASE IF EXISTS tavrik2010");
        // The account outlives cleanup, which drops databases alone, so from the second test on it
        // is already there.
        query(server, "CREATE USER IF NOT EXISTS `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    }

    // A failing QCOMPARE or QVERIFY just returns from the test function, and Qt Test still calls
    // this, so a test that stops halfway does not leave its SQL mode or databases to the next.
    void cleanup()
    {
        query(server, "SET GLOBAL sql_mode = '" + globalMode + "'");
        query(server, "DROP DATABASE IF EXISTS tavrik2010");
        query(server, "DROP DATABASE IF EXISTS elsewhere");
    }

    // The wait cursor shows while the command works, and is gone once its box asks to be closed,
    // which stands over the main window.
    void createReportsEveryTableThenEndsTheProgramWhenTheBoxIsClosed()
    {
        auto form = startTool();
        QStringList linesWhileBoxShown;
        // The callback reads the labels while the box stands, which shows that the lines are
        // complete before the user answers. It writes through a reference, so the list is declared
        // ahead of the watcher.
        MessageBoxWatcher boxes(MessageBoxWatcher::Answer::FirstButton,
                                [&] { linesWhileBoxShown = statusTexts(*form); });
        const CursorWhileReporting cursor(form->findChild<QLabel*>(QStringLiteral("Label1")));

        QVERIFY(clickEndsTheProgram(*form, "Button1"));

        // Exactly one entry: Label1 is resized once during the command, under the wait cursor. A
        // second resize would fail here even with the right shape.
        QCOMPARE(cursor.shapes, QList<Qt::CursorShape>{Qt::WaitCursor});
        // The size is checked before seen[0] is read; QCOMPARE leaves the function on a mismatch,
        // so an empty list is not indexed.
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Adatbázis létrehozás befejeződött. "));
        QCOMPARE(boxes.seen[0].title, Application::title());
        QCOMPARE(boxes.seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(boxes.seen[0].buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(boxes.seen[0].parent, form.get());
        QVERIFY(!boxes.seen[0].waitCursor);
        // Qt keeps override cursors on a stack, and null means that it is empty: each cursor set
        // was also restored.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(linesWhileBoxShown, kReports);
        // The test still owns the window after the program's end, so it can be asked whether it
        // was hidden.
        QVERIFY(!form->isVisible());
        QVERIFY(ledgerDatabaseExists(server));
    }

    void closingTheCompletionBoxByEscapeAlsoEndsTheProgram()
    {
        auto form = startTool();
        // Escape closes the box without pressing its button; the program must end the same way.
        MessageBoxWatcher boxes(MessageBoxWatcher::Answer::Escape);
        QVERIFY(clickEndsTheProgram(*form, "Button1"));
        QCOMPARE(boxes.seen.size(), 1);
    }

    void deleteEmptiesTheStatusLinesAndTheWindowStaysReadyToCreate()
    {
        auto form = startTool();
        query(server, "CREATE DATABASE tavrik2010");
        // One table is enough: the deletion has to remove a database that holds something, even an
        // incomplete ledger.
        query(server, "CREATE TABLE tavrik2010.fej (fID INT)");
        MessageBoxWatcher boxes;
        const CursorWhileReporting cursor(form->findChild<QLabel*>(QStringLiteral("Label1")));

        click(*form, "Button3");

        QCOMPARE(cursor.shapes, QList<Qt::CursorShape>{Qt::WaitCursor});
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Adatbázis törlése befejeződött. "));
        QCOMPARE(boxes.seen[0].title, Application::title());
        QCOMPARE(boxes.seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(boxes.seen[0].parent, form.get());
        QVERIFY(!boxes.seen[0].waitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // Eleven empty strings, one for each status line. A default QString is null but compares
        // equal to an empty one.
        QCOMPARE(statusTexts(*form), QStringList(11, QString()));
        // Label77 and Label9 carry the two halves of the warning that deleted data cannot be
        // restored. They are not among the status lines, which were all found empty just above.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label77"))->text(),
                 QStringLiteral("Törlés után az adatokat "));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label9"))->text(),
                 QStringLiteral(" nem lehet visszaállitani!"));
        QVERIFY(form->isVisible());
        QVERIFY(!ledgerDatabaseExists(server));

        // Without a ledger database the deletion succeeds all the same.
        click(*form, "Button3");
        // The watcher goes on adding to the same list, so this box is the second entry and the
        // creation's box below is the third.
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Adatbázis törlése befejeződött. "));

        // The same window that has deleted twice now creates: the emptied lines must fill with the
        // full reports again.
        QVERIFY(clickEndsTheProgram(*form, "Button1"));
        QCOMPARE(boxes.seen.size(), 3);
        QCOMPARE(boxes.seen[2].text, QStringLiteral("Adatbázis létrehozás befejeződött. "));
        QCOMPARE(statusTexts(*form), kReports);
        QVERIFY(ledgerDatabaseExists(server));
    }

    void aRefusedCreationLeavesTheProgramIdle()
    {
        // A server whose SQL mode refuses the journal table's zero dates: known before any change.
        query(server, "SET GLOBAL sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_DATE'");
        // A session takes its SQL mode from the global value when it connects, so the mode is set
        // before the window is started.
        auto form = startTool();
        MessageBoxWatcher boxes;

        click(*form, "Button1");

        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.seen[0].title, Application::title());
        QCOMPARE(boxes.seen[0].buttons, QStringList{QStringLiteral("OK")});
        QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral(
                     "SQL Error: Ezen a szerveren a program adatbázisa nem hozható létre, ezért "
                     "semmi sem változott: sql_mode = STRICT_ALL_TABLES,NO_ZERO_DATE")),
                 qPrintable(boxes.seen[0].text));
        // No line has turned into a report, since the refusal comes before the first table.
        QCOMPARE(statusTexts(*form), numberedStatusLines());
        QVERIFY(form->isVisible());

        // With the cause removed, the next run of the program completes the database.
        query(server, "SET GLOBAL sql_mode = '" + globalMode + "'");
        // SET GLOBAL does not reach sessions already open, which keep the mode they started with.
        // Hence a new window instead of a second press in the old one.
        form.reset();
        auto again = startTool();
        QVERIFY(clickEndsTheProgram(*again, "Button1"));
        // The watcher outlives the first window, so the count holds the refusal and the
        // completion.
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(statusTexts(*again), kReports);
        // Eleven tables, matching the eleven reports.
        QCOMPARE(scalar(server, "SELECT COUNT(*) FROM information_schema.TABLES "
                                "WHERE TABLE_SCHEMA = 'tavrik2010'"), "11");
    }

    // Someone made two ledger names views of another database's tables. The server would leave
    // them standing with a note and write the seed rows through them; the creation asks the
    // server for views first, names them and changes nothing.
    // (Views made while the command runs, and the server settings that would hide their notes,
    // are the server differences tests'.)
    void viewsInPlaceOfLedgerTablesStopTheCreationAndTheirDatabaseStaysUntouched()
    {
        const QString stopped = QStringLiteral(
            "SQL Error: A tavrik2010 adatbázisban nézet (VIEW) áll a program táblájának helyén, "
            "ezért semmi sem változott: tavrik2010.kod, tavrik2010.partner.");
        const QStringList linesWhenStopped = numberedStatusLines();
        query(server, "CREATE DATABASE elsewhere");
        // An insert through the views would succeed: the key numbers itself and the other columns
        // accept null. Rows written by mistake would therefore show in the snapshot instead of
        // being refused.
        query(server, "CREATE TABLE elsewhere.codes (dID INT UNSIGNED NOT NULL AUTO_INCREMENT "
                      "PRIMARY KEY, dKod VARCHAR(6))");
        query(server, "CREATE TABLE elsewhere.owners (pID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                      "pKod VARCHAR(6), pBank VARCHAR(26), pTulajnev VARCHAR(45))");
        query(server, "CREATE DATABASE tavrik2010");
        query(server, "CREATE VIEW tavrik2010.kod AS SELECT * FROM elsewhere.codes");
        query(server, "CREATE VIEW tavrik2010.partner AS SELECT * FROM elsewhere.owners");
        // Taken after the setup and before the window starts, so a later difference comes from the
        // tool. It is compared after the refusal and again after the completed creation.
        const std::string untouched = snapshotDatabases(server, "= 'elsewhere'");
        auto form = startTool();
        MessageBoxWatcher boxes;

        click(*form, "Button1");

        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.seen[0].text, stopped);
        QCOMPARE(boxes.seen[0].parent, form.get());
        QVERIFY(!boxes.seen[0].waitCursor);
        QCOMPARE(statusTexts(*form), linesWhenStopped);
        QVERIFY(form->isVisible());
        QCOMPARE(snapshotDatabases(server, "= 'elsewhere'"), untouched);

        // Once the administrator has removed the views, the next press completes.
        query(server, "DROP VIEW tavrik2010.kod, tavrik2010.partner");
        // No restart is needed here: each press looks for views anew.
        QVERIFY(clickEndsTheProgram(*form, "Button1"));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, QStringLiteral("Adatbázis létrehozás befejeződött. "));
        QCOMPARE(statusTexts(*form), kReports);
        QCOMPARE(snapshotDatabases(server, "= 'elsewhere'"), untouched);
    }
};

// Q_OBJECT stands in a source file here, so the code moc generates has to be included after the
// class definition.
TAVRIK_QTEST_MAIN(CommandsWindowTest)
#include "CommandsWindowTest.moc"
