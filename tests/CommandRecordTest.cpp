// What the system's log holds after each command run from the window: that it began, as whom and
// on which server, each table's line, and how it ended. The program writes through syslog(3) to
// /dev/log; the test runs in a mount namespace of its own (unshare --mount, see CMakeLists.txt)
// where /dev is a fresh one whose /dev/log is the test's own socket, so nothing of this machine's
// log is read or written.
#include "LedgerSchema.h"
#include "MainWindowDriver.h"
#include "MessageBoxWatcher.h"
#include "QtTestMain.h"
#include "TestServer.h"
#include "Unit1ceate.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using testing_support::click;
using testing_support::clickEndsTheProgram;
using testing_support::MessageBoxWatcher;
using testing_support::query;
using testing_support::scalar;
using testing_support::startMainWindow;
using testing_support::TestServer;

namespace {

void orFail(bool done, const std::string& what)
{
    if (!done)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}

sockaddr_un logAddress()
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "/dev/log");
    return address;
}

// Makes /dev a fresh folder holding the devices a program needs and, at /dev/log, a socket that
// the returned descriptor reads. Must run before any other thread starts.
int captureTheSystemLog()
{
    const int machineDev = open("/dev", O_PATH | O_DIRECTORY | O_CLOEXEC);
    orFail(machineDev >= 0, "open /dev");
    orFail(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0,
           "mount namespace of the test's own (run under unshare --mount)");
    orFail(mount("tmpfs", "/dev", "tmpfs", 0, "mode=0755") == 0, "mount a fresh /dev");
    const std::string machine = "/proc/self/fd/" + std::to_string(machineDev) + "/";
    for (const char* device : {"null", "zero", "full", "random", "urandom", "tty"}) {
        const std::string path = std::string("/dev/") + device;
        const int placeholder = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        orFail(placeholder >= 0, "create " + path);
        close(placeholder);
        orFail(mount((machine + device).c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0,
               "bind " + path);
    }
    for (const char* folder : {"shm", "pts"}) {
        const std::string path = std::string("/dev/") + folder;
        orFail(mkdir(path.c_str(), 0755) == 0, "make " + path);
        orFail(mount((machine + folder).c_str(), path.c_str(), nullptr, MS_BIND | MS_REC, nullptr)
                   == 0,
               "bind " + path);
    }
    close(machineDev);

    const int log = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    orFail(log >= 0, "socket");
    const sockaddr_un address = logAddress();
    orFail(bind(log, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
           "bind /dev/log");
    return log;
}

struct Record {
    int priority; // facility and severity, as syslog sends them
    std::string text;
};

// Reads the log's socket as a syslog daemon does, all the time: the sender waits where ten
// datagrams are queued unread.
class LogReader {
public:
    explicit LogReader(int socket) : socket_(socket), thread_([this] { read(); }) {}
    ~LogReader() { thread_.detach(); }

    // What reached the log since the last call: everything sent before a mark the test sends
    // itself, which comes after it.
    std::vector<Record> records()
    {
        const int sender = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = logAddress();
        orFail(sendto(sender, kMark, std::strlen(kMark), 0,
                      reinterpret_cast<const sockaddr*>(&address), sizeof address) >= 0,
               "send the mark");
        close(sender);
        std::unique_lock lock(mutex_);
        marked_.wait(lock, [this] { return marks_ > 0; });
        --marks_;
        return std::exchange(records_, {});
    }

private:
    static constexpr const char* kMark = "mark";

    // "<13>Jan  4 12:00:00 Tavrik2010_Create[42]: text"
    void read()
    {
        char datagram[8192];
        for (ssize_t size; (size = recv(socket_, datagram, sizeof datagram, 0)) > 0;) {
            const std::string line(datagram, static_cast<std::size_t>(size));
            const std::lock_guard lock(mutex_);
            if (line == kMark) {
                ++marks_;
                marked_.notify_all();
                continue;
            }
            const std::size_t tag = line.find(" Tavrik2010_Create[");
            const std::size_t text = line.find("]: ", tag);
            if (line.front() != '<' || tag == std::string::npos || text == std::string::npos)
                records_.push_back({-1, "not a record of the program's: " + line});
            else
                records_.push_back({std::stoi(line.substr(1)), line.substr(text + 3)});
        }
    }

    int socket_;
    std::mutex mutex_;
    std::condition_variable marked_;
    int marks_ = 0;
    std::vector<Record> records_;
    std::thread thread_;
};

int systemLog = -1;

std::vector<Record> readRecords()
{
    static LogReader reader(systemLog);
    return reader.records();
}

// One text a line, as QCOMPARE shows them where they differ.
QString textsOf(const std::vector<Record>& records)
{
    QStringList texts;
    for (const Record& record : records)
        texts << QString::fromStdString(record.text);
    return texts.join(u'\n');
}

QString joined(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    return texts.join(u'\n');
}

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

constexpr int kNotice = LOG_USER | LOG_NOTICE;
constexpr int kFailure = LOG_USER | LOG_ERR;

} // namespace

class CommandRecordTest : public QObject {
    Q_OBJECT

    TestServer server = TestServer::shared();

    // How the record names the shared server's link as root: the version the server announces and
    // the client library's words for a socket, with its path.
    std::string rootsLink() const
    {
        return "bejelentkezés: root@localhost, szerver: " + scalar(server, "SELECT VERSION()").value_or("")
               + ", Localhost via UNIX socket (" + server.socket() + ")";
    }

private slots:
    void init()
    {
        query(server, "DROP DATABASE IF EXISTS tavrik2010");
        query(server, "CREATE USER IF NOT EXISTS `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
        readRecords();
    }

    void cleanup() { query(server, "DROP DATABASE IF EXISTS tavrik2010"); }

    void aCreationIsRecordedWithItsLoginItsServerAndEachTable()
    {
        auto form = startMainWindow(server.settings());
        MessageBoxWatcher boxes;
        QVERIFY(clickEndsTheProgram(*form, "Button1"));

        const std::string link = " (" + rootsLink() + ")";
        std::vector<std::string> expected = {"Létrehoz: elindult" + link};
        for (const ledger::LedgerTable& table : ledger::ledgerTables())
            expected.push_back("Létrehoz: " + trimmed(table.report));
        expected.push_back("Létrehoz: befejeződött" + link);
        const std::vector<Record> records = readRecords();
        QCOMPARE(textsOf(records), joined(expected));
        for (const Record& record : records)
            QCOMPARE(record.priority, kNotice);
    }

    // The failure is recorded with the text the user read in the box, as an error.
    void aRefusedCreationIsRecordedWithWhatTheUserWasTold()
    {
        query(server, "CREATE DATABASE tavrik2010");
        query(server, "CREATE VIEW tavrik2010.fej AS SELECT 1 AS fID");
        auto form = startMainWindow(server.settings());
        MessageBoxWatcher boxes;
        click(*form, "Button1");
        QCOMPARE(boxes.seen.size(), 1);

        const std::vector<Record> records = readRecords();
        QCOMPARE(records.size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(records[0].text),
                 QString::fromStdString("Létrehoz: elindult (" + rootsLink() + ")"));
        QCOMPARE(records[1].priority, kFailure);
        const std::string told = boxes.seen[0].text.toStdString();
        const std::string failed = "Létrehoz: nem sikerült (" + rootsLink() + "): ";
        QVERIFY2(records[1].text.rfind(failed, 0) == 0, records[1].text.c_str());
        // The box adds a full stop where the message lacks one.
        QVERIFY2(told.rfind(records[1].text.substr(failed.size()), 0) == 0, told.c_str());
    }

    // An account that logs in with a password: the record names it, and the password nowhere.
    void aDeletionNamesTheLoginAndNeverItsPassword()
    {
        const std::string password = "Jelszo-5531-titok";
        query(server, "CREATE USER IF NOT EXISTS `konyvelo`@`localhost` IDENTIFIED BY '" + password + "'");
        query(server, "GRANT ALL ON tavrik2010.* TO `konyvelo`@`localhost`");
        ledger::ConnectionSettings settings = server.settings();
        settings.user = "konyvelo";
        settings.password = password;
        auto form = startMainWindow(settings);
        MessageBoxWatcher boxes;
        click(*form, "Button3");
        query(server, "DROP USER `konyvelo`@`localhost`");

        const std::vector<Record> records = readRecords();
        QCOMPARE(records.size(), std::size_t{2});
        QVERIFY2(records[0].text.rfind("Adatbásis törlése: elindult (bejelentkezés: konyvelo@localhost, ", 0) == 0,
                 records[0].text.c_str());
        QVERIFY2(records[1].text.rfind("Adatbásis törlése: befejeződött (bejelentkezés: konyvelo@localhost, ", 0) == 0,
                 records[1].text.c_str());
        for (const Record& record : records)
            QVERIFY2(record.text.find(password) == std::string::npos, record.text.c_str());
    }
};

int main(int argc, char** argv)
{
    systemLog = captureTheSystemLog();
    Application application(argc, argv);
    CommandRecordTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CommandRecordTest.moc"
