#include "SystemLog.h"
#include "WideText.h"

#include <windows.h>

namespace {

// The Application log of the Event Log, under the program's name as its source. Where the log
// cannot be opened the record is lost, never the command.
class EventLog final : public ledger::SystemLog {
public:
    EventLog() : source_(RegisterEventSourceW(nullptr, L"Tavrik2010_Create")) {}
    ~EventLog() override
    {
        if (source_)
            DeregisterEventSource(source_);
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void write(Kind kind, const std::string& text) override
    {
        if (!source_)
            return;
        const std::wstring wide = ledger::wideFromUtf8(text);
        const wchar_t* strings[] = {wide.c_str()};
        ReportEventW(source_, kind == Kind::Failure ? EVENTLOG_ERROR_TYPE : EVENTLOG_INFORMATION_TYPE,
                     0, kind == Kind::Failure ? 2 : 1, nullptr, 1, 0, strings, nullptr);
    }

private:
    HANDLE source_;
};

} // namespace

std::unique_ptr<ledger::SystemLog> openSystemLog()
{
    return std::make_unique<EventLog>();
}

