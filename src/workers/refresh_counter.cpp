#include "workers/refresh_counter.h"

#include "common/app_options.h"

#include <limits>

std::uint32_t RefreshIntervalMinutes(std::int32_t refreshTime, std::int32_t refreshUnits)
{
    // Kept to 32 bits, as the counter is: the product wraps as the counter's would.
    return static_cast<std::uint32_t>(MinutesIn(refreshTime, refreshUnits, UNITS_HOURS));
}

bool RefreshCounter::StartStep(std::int32_t refreshTime, std::int32_t refreshUnits)
{
    // Whole minutes count: with 5 minutes set, 299 gives 4 and waits, 300 fetches.
    if (m_count / 60u < RefreshIntervalMinutes(refreshTime, refreshUnits))
        return false;
    m_count = 0;
    return true;
}

void RefreshCounter::CountAsleep(std::uint32_t seconds)
{
    // Saturates: a count past every interval stays past it.
    const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - m_count;
    m_count += seconds < room ? seconds : room;
}
