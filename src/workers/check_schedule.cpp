/*
 * Turns clock readings, wake notices, network changes and the interval into one answer per idle
 * step: check now or not. Wakes and network returns only set flags, which a later look in
 * StartStep acts on. Both go through BeginsBurst, which lets only the first event of a burst set
 * one.
 */
#include "workers/check_schedule.h"

#include <algorithm>
#include <limits>
#include <utility>

CheckSchedule::CheckSchedule(MachineClocks clocks, std::uint32_t startCount)
    : m_clocks(std::move(clocks)), m_refresh(startCount), m_asleepAtLastLook(Asleep())
{
}

IdleStep CheckSchedule::StartStep(std::int32_t refreshTime, std::int32_t refreshUnits)
{
    IdleStep step;
    // Comes first, so that time asleep counts towards the interval and a wake found here can hold
    // back this step's check.
    step.woke = LookAtClocks();
    if (m_waitingForNetwork) {
        // The interval waits with it: one check answers both.
        if (m_reach != NetworkReach::Reachable && Now() - *m_burstStart < kWakeWait)
            return step;
        m_waitingForNetwork = false;
        m_checkDue = true;
    }
    if (std::exchange(m_checkDue, false)) {
        m_refresh.Restart();
        step.check = true;
        return step;
    }
    step.check = m_refresh.StartStep(refreshTime, refreshUnits);
    return step;
}

bool CheckSchedule::Restart()
{
    const bool woke = LookAtClocks();
    m_refresh.Restart();
    return woke;
}

bool CheckSchedule::MachineWoke()
{
    if (!BeginsBurst())
        return false;
    m_waitingForNetwork = true;
    return true;
}

void CheckSchedule::NetworkChanged(NetworkReach reach)
{
    const bool cameBack = reach == NetworkReach::Reachable && m_wasUnreachable;
    if (reach != NetworkReach::Unknown)
        m_wasUnreachable = reach == NetworkReach::Unreachable;
    m_reach = reach;
    // A wake waiting for the network sees it at the next step.
    if (cameBack && !m_waitingForNetwork && BeginsBurst())
        m_checkDue = true;
}

bool CheckSchedule::LookAtClocks()
{
    const std::chrono::nanoseconds asleep = Asleep();
    const std::chrono::nanoseconds slept = asleep - m_asleepAtLastLook;
    // Moved on even when the gap is too short to count, so two gaps of 0.6 s never add up to a
    // sleep.
    m_asleepAtLastLook = asleep;
    if (slept < kShortestSleep)
        return false;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(slept).count();
    m_refresh.CountAsleep(
        static_cast<std::uint32_t>(std::min<std::int64_t>(seconds, std::numeric_limits<std::uint32_t>::max())));
    return MachineWoke();
}

bool CheckSchedule::BeginsBurst()
{
    // The window runs from the first event and joining ones don't extend it: of events at 0, 6 and
    // 12 s, the third begins a new burst.
    const std::chrono::nanoseconds now = Now();
    if (m_burstStart && now - *m_burstStart < kBurst)
        return false;
    m_burstStart = now;
    return true;
}
