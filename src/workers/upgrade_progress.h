#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// The installer's progress counts reads of 1024 bytes, each with the total
// so far in whole KB (the texts show the latest of them). The body arrives in pieces of other
// sizes, so the reads are counted from the byte total: as it grows from
// `before` to `after` bytes, one read ends at each multiple of 1024 passed,
// and at the end of the body (`atEnd`) one more takes what is left. Gives
// the KB figure of each of those reads: 1500 bytes make 1, 1; 3000 bytes
// 1, 2, 2; an empty body none.
std::vector<std::int32_t> ReadProgressKilobytes(std::int64_t before, std::int64_t after, bool atEnd);

// Lets a progress report through at most once per `interval`: the first at
// once, each later one only when `interval` has passed since the last let
// through.
class ProgressPace {
public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressPace(std::chrono::milliseconds interval) : m_interval(interval) {}

    bool Due(Clock::time_point now);

private:
    std::chrono::milliseconds m_interval;
    std::optional<Clock::time_point> m_last;
};
