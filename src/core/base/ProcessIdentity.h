#pragma once

#include <string>

namespace kalvora {

// Which running program wrote a lock or a recovery file. A process id alone is not enough: ids
// are handed out again after a process ends, so the start time of the process goes with it.
struct TProcessIdentity {
    long Pid = 0;
    std::string Host;
    // Clock ticks since boot at which the process started (0 when the system does not say).
    unsigned long long StartTicks = 0;

    // This running program.
    static TProcessIdentity Current();

    // Whether the process is still running: on this host, a process with that id that started at
    // that time. A process of another host cannot be looked at and counts as running.
    bool IsRunning() const;
    bool IsThisHost() const;
    bool operator==(const TProcessIdentity&) const = default;
};

// The local time now as "2026/12/13 16:40:12", as locks and recovery files record it.
std::string LocalNowText();

// The start of process `pid` in clock ticks since boot; 0 when there is no such process.
unsigned long long ProcessStartTicks(long pid);

} // namespace kalvora
