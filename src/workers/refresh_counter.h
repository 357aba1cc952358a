#pragma once

#include <cstdint>

// The refresh interval in minutes: units 1 are hours, any other units
// minutes; unsigned 32 bits, as the counter is.
std::uint32_t RefreshIntervalMinutes(std::int32_t refreshTime, std::int32_t refreshUnits);

// Counts the one-second pauses of the background worker's idle steps, and
// the seconds the machine slept, and says when the front page is due. The
// interval is read at every step, so a change of the options takes effect
// at the next step without restarting the count.
class RefreshCounter {
public:
    // Larger than any interval in use divided into minutes, so the first
    // step fetches.
    static constexpr std::uint32_t kStart = 0xFFFFFFFFu;

    explicit RefreshCounter(std::uint32_t start = kStart) : m_count(start) {}

    // Called at the start of a step with the options as they are now; true
    // when this step fetches. Every fetch attempt restarts the count, also
    // one whose download fails.
    bool StartStep(std::int32_t refreshTime, std::int32_t refreshUnits);
    // Called after the step's pause, when it ran its full second.
    void EndStep() { ++m_count; }
    // The machine slept this long since the last step: the interval ran on.
    void CountAsleep(std::uint32_t seconds);
    // A fetch asked for outside the count: the interval counts from it.
    void Restart() { m_count = 0; }

    std::uint32_t Value() const { return m_count; }

private:
    std::uint32_t m_count;
};
