/*
 * Wraps a command's run so that the log tells its course while the window sees the same reports as
 * without it. runRecorded gives the command a RecordingProgress in place of the window's Progress:
 * a report goes to the window first, then to the log if it holds more than spaces. The start line
 * is written before the command runs, and one closing line follows on success or on a
 * std::exception.
 */
#include "CommandRecord.h"

#include <exception>

namespace ledger {
namespace {

// "…: started (…)", "…: finished (…)", "…: failed (…): "
constexpr std::string_view kStarted = ": elindult";
constexpr std::string_view kFinished = ": befejeződött";
constexpr std::string_view kFailed = ": nem sikerült";
// "login: …, server: …" where a connection is open; "no connection to the server" where not.
constexpr std::string_view kNoLink = "nincs kapcsolat a szerverrel";

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // Both ends are inclusive, hence the + 1: " ab " has first 1, last 2, length 2.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string link(const StatementRunner& runner)
{
    // Asked afresh for each line, so the closing line shows the link as it is then.
    const std::string described = runner.linkDescription();
    return " (" + (described.empty() ? std::string(kNoLink) : described) + ")";
}

// Passes each report on to the window, and writes the lines that say something to the log.
class RecordingProgress final : public Progress {
public:
    RecordingProgress(std::string_view commandName, Progress& shown, SystemLog& log)
        : commandName_(commandName), shown_(shown), log_(log)
    {
    }

    void report(int statusLine, std::string_view text) override
    {
        shown_.report(statusLine, text);
        const std::string said = trimmed(text);
        if (!said.empty())
            log_.write(SystemLog::Kind::Notice, std::string(commandName_) + ": " + said);
    }

private:
    // A view and two references: the object must not outlive the runRecorded call that made it.
    std::string_view commandName_;
    Progress& shown_;
    SystemLog& log_;
};

} // namespace

void runRecorded(std::string_view commandName, Command command, StatementRunner& runner,
                 Progress& progress, SystemLog& log)
{
    const std::string name(commandName);
    log.write(SystemLog::Kind::Notice, name + std::string(kStarted) + link(runner));
    RecordingProgress recording(commandName, progress, log);
    try {
        command(runner, recording);
    } catch (const std::exception& error) {
        log.write(SystemLog::Kind::Failure,
                  name + std::string(kFailed) + link(runner) + ": " + error.what());
        throw;
    }
    log.write(SystemLog::Kind::Notice, name + std::string(kFinished) + link(runner));
}

} // namespace ledger
