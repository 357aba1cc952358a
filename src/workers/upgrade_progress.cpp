/*
 * Turns growing byte totals into KB figures per read and, separately, limits how often a report
 * passes.
 */
#include "workers/upgrade_progress.h"

namespace {

constexpr std::int64_t kReadSize = 1024;

}  // namespace

std::vector<std::int32_t> ReadProgressKilobytes(std::int64_t before, std::int64_t after, bool atEnd)
{
    std::vector<std::int32_t> kilobytes;
    // From 1500 to 3000 bytes only read 2 ends, at 2048.
    for (std::int64_t read = before / kReadSize + 1; read * kReadSize <= after; ++read)
        kilobytes.push_back(static_cast<std::int32_t>(read));
    if (atEnd && after % kReadSize != 0)
        kilobytes.push_back(static_cast<std::int32_t>(after / kReadSize));
    return kilobytes;
}

bool ProgressPace::Due(Clock::time_point now)
{
    if (m_last && now - *m_last < m_interval)
        return false;
    // A refused call leaves m_last alone, so frequent calls cannot postpone the next report.
    m_last = now;
    return true;
}
