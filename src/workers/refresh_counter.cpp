/*
 * Turns the refresh options into minutes and holds the count of seconds against them.
 */
#include "workers/refresh_counter.h"

#include "common/app_options.h"

std::uint32_t RefreshIntervalMinutes(std::int32_t refreshTime, std::int32_t refreshUnits)
{
    const std::uint32_t perUnit = refreshUnits == UNITS_HOURS ? 60u : 1u;
    return static_cast<std::uint32_t>(refreshTime) * perUnit;
}

bool RefreshCounter::StartStep(std::int32_t refreshTime, std::int32_t refreshUnits)
{
    // Whole minutes count: with 5 minutes set, 299 gives 4 and waits, 300 fetches.
    if (m_count / 60u < RefreshIntervalMinutes(refreshTime, refreshUnits))
        return false;
    m_count = 0;
    return true;
}
