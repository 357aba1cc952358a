#pragma once

#include <chrono>
#include <optional>

// Whether the user's "check now" (F5, the tray, the session bus) needs a
// fetch of its own. A check that ended after the request was made answers
// it (the request came while that check fetched the page), and so does one
// that ended less than kSpacing before it: however often the user asks, the
// front page is fetched at most once in that time.
class CheckNowThrottle {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    static constexpr std::chrono::seconds kSpacing{10};

    void CheckEnded(TimePoint at) { m_lastEnded = at; }
    bool Answered(TimePoint requestMade) const { return m_lastEnded && requestMade < *m_lastEnded + kSpacing; }

private:
    std::optional<TimePoint> m_lastEnded;
};
