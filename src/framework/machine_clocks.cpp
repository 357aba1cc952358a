/*
 * Reads a POSIX clock as one nanosecond count, so 5 s and 250 ns give 5,000,000,250, and hands out
 * two such readers, each call taking a fresh reading.
 */
#include "framework/machine_clocks.h"

#include <time.h>

namespace {

std::chrono::nanoseconds Read(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

MachineClocks SystemMachineClocks()
{
#ifdef CLOCK_BOOTTIME
    constexpr clockid_t kSinceBoot = CLOCK_BOOTTIME;
#else
    constexpr clockid_t kSinceBoot = CLOCK_MONOTONIC;
#endif
    return {
        .awake = [] { return Read(CLOCK_MONOTONIC); },
        .sinceBoot = [] { return Read(kSinceBoot); },
    };
}
