#include "base/ProcessIdentity.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace kalvora {

namespace {

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

} // namespace

std::string LocalNowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

unsigned long long ProcessStartTicks(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!stat || !std::getline(stat, text))
        return 0;
    // The command name in brackets may hold spaces and brackets itself; the fields after the
    // last ")" are plain numbers, the start time being the 20th of them (field 22 of the line).
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int i = 0; i < 19 && fields >> field; ++i) {
    }
    unsigned long long ticks = 0;
    return fields >> ticks ? ticks : 0;
}

TProcessIdentity TProcessIdentity::Current()
{
    TProcessIdentity self;
    self.Pid = static_cast<long>(getpid());
    self.Host = HostName();
    self.StartTicks = ProcessStartTicks(self.Pid);
    return self;
}

bool TProcessIdentity::IsThisHost() const
{
    return Host == HostName();
}

bool TProcessIdentity::IsRunning() const
{
    if (!IsThisHost())
        return true;
    if (Pid <= 0)
        return false;
    if (kill(static_cast<pid_t>(Pid), 0) != 0 && errno != EPERM)
        return false;
    // A process of that id that started at another time is a later one that got the id again.
    return StartTicks == 0 || ProcessStartTicks(Pid) == StartTicks;
}

} // namespace kalvora
