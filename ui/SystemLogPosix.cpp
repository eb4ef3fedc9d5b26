#include "SystemLog.h"

#include <syslog.h>

namespace {

// syslog(3): the journal takes it where systemd runs, a syslog daemon elsewhere; where nothing
// listens on /dev/log the record is lost, never the command.
class Syslog final : public ledger::SystemLog {
public:
    Syslog() { openlog("Tavrik2010_Create", LOG_PID, LOG_USER); }
    ~Syslog() override { closelog(); }
    Syslog(const Syslog&) = delete;
    Syslog& operator=(const Syslog&) = delete;

    void write(Kind kind, const std::string& text) override
    {
        syslog(kind == Kind::Failure ? LOG_ERR : LOG_NOTICE, "%s", text.c_str());
    }
};

} // namespace

std::unique_ptr<ledger::SystemLog> openSystemLog()
{
    return std::make_unique<Syslog>();
}

