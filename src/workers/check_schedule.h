#pragma once

#include "framework/machine_clocks.h"
#include "framework/network_reach.h"
#include "workers/refresh_counter.h"

#include <chrono>
#include <cstdint>
#include <optional>

// What one idle step of the background worker does: whether it checks the
// front page, and whether the machine woke since the step before.
struct IdleStep {
    bool check = false;
    bool woke = false;
};

// When the background worker checks the front page. At the interval the
// user chose, counted in the whole-second pauses of its idle steps and in
// the time the machine slept, so an interval that ran out during sleep is
// due at the wake. After a wake, once the network is reachable or
// kWakeWait after the wake, whichever comes first: the first check after
// waking would otherwise fail while the network comes up. And when the
// network becomes reachable after being unreachable. The events of one
// burst (a wake, a second word of the same wake, the network coming up a
// few seconds later) give one check, which also restarts the interval.
//
// A wake is known from logind (MachineWoke) or from the clocks: at every
// look, a gap between the machine's two clocks that grew is time asleep.
class CheckSchedule {
public:
    // The longest a check after a wake waits for the network.
    static constexpr std::chrono::seconds kWakeWait{10};
    // Events this soon after the first of a burst belong to that burst.
    static constexpr std::chrono::seconds kBurst{10};
    // Less than this between two looks at the clocks is not a sleep.
    static constexpr std::chrono::seconds kShortestSleep{1};

    explicit CheckSchedule(MachineClocks clocks = SystemMachineClocks(),
                           std::uint32_t startCount = RefreshCounter::kStart);

    // At the start of each idle step, with the options as they are now.
    IdleStep StartStep(std::int32_t refreshTime, std::int32_t refreshUnits);
    // After the step's pause, when it ran its full second.
    void PauseEnded() { m_refresh.EndStep(); }
    // A check the user asked for is about to run: the interval counts from
    // it. True when the clocks show that the machine woke since the step
    // before.
    bool Restart();
    // logind says the machine woke. True when that begins a burst.
    bool MachineWoke();
    void NetworkChanged(NetworkReach reach);

private:
    std::chrono::nanoseconds Now() const { return m_clocks.sinceBoot(); }
    std::chrono::nanoseconds Asleep() const { return m_clocks.sinceBoot() - m_clocks.awake(); }
    // Counts the time asleep since the last look; true when a wake begins a
    // burst.
    bool LookAtClocks();
    // True when an event now begins a burst rather than joining one.
    bool BeginsBurst();

    MachineClocks m_clocks;
    RefreshCounter m_refresh;
    std::chrono::nanoseconds m_asleepAtLastLook;
    std::optional<std::chrono::nanoseconds> m_burstStart;
    bool m_waitingForNetwork = false;
    bool m_checkDue = false;
    NetworkReach m_reach = NetworkReach::Unknown;
    // Unreachable was said since it was last reachable: Unknown comes
    // between the two while the network service connects.
    bool m_wasUnreachable = false;
};
