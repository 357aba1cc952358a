#include "workers/refresh_counter.h"

#include "common/app_options.h"

namespace {

// Units 1 are hours, any other units minutes; unsigned 32 bits, as the
// counter is.
std::uint32_t IntervalMinutes(std::int32_t refreshTime, std::int32_t refreshUnits)
{
    const std::uint32_t perUnit = refreshUnits == UNITS_HOURS ? 60u : 1u;
    return static_cast<std::uint32_t>(refreshTime) * perUnit;
}

}  // namespace

bool RefreshCounter::StartStep(std::int32_t refreshTime, std::int32_t refreshUnits)
{
    if (m_count / 60u < IntervalMinutes(refreshTime, refreshUnits))
        return false;
    m_count = 0;
    return true;
}
