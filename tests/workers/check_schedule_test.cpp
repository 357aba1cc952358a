/*
 * Drives a CheckSchedule through a worker's idle steps against clocks the test moves by hand, so
 * hours of sleep cost no waiting. The schedule's cases put a sleep, a network change or a wake
 * notice ahead of chosen steps, then compare the steps that checked with an expected list. A step
 * lasts one awake second, so step numbers read as seconds awake and the ten-minute interval is 600
 * steps. CheckNowThrottle is tested apart, with time points handed straight to it.
 */
#include "common/app_options.h"
#include "workers/check_now_throttle.h"
#include "workers/check_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The machine's clocks, moved by the test: awake time runs in both, sleep
// only in the one since boot.
struct StandInClocks {
    // The readings start two seconds apart, more than the 999 ms that passes for jitter below, yet
    // no case expects a wake at step 0: the starting gap must not count as sleep.
    std::chrono::nanoseconds awake{5s};
    std::chrono::nanoseconds sinceBoot{7s};

    // The returned functions read this object through its pointer, so it must outlive the schedule
    // and not be moved; the tests declare the clocks first, which destroys them last.
    MachineClocks Clocks()
    {
        return {.awake = [this] { return awake; }, .sinceBoot = [this] { return sinceBoot; }};
    }
    void Run(std::chrono::nanoseconds time)
    {
        awake += time;
        sinceBoot += time;
    }
    void Sleep(std::chrono::nanoseconds time) { sinceBoot += time; }
};

// The background worker's idle steps with an interval of ten minutes: each
// step starts, then pauses for a whole second. `before` runs ahead of each
// step with its number; the result lists the steps that checked, and those
// at which the machine was found awake again.
struct Steps {
    std::vector<int> checks;
    std::vector<int> wakes;
};

Steps RunSteps(StandInClocks& clocks, CheckSchedule& schedule, int count, const std::function<void(int)>& before)
{
    Steps steps;
    for (int step = 0; step < count; ++step) {
        // Runs ahead of StartStep, so that an event given to step n can already show in step n's
        // result; the expected lists count on this order.
        before(step);
        const IdleStep idle = schedule.StartStep(10, UNITS_MINUTES);
        if (idle.check)
            steps.checks.push_back(step);
        if (idle.woke)
            steps.wakes.push_back(step);
        clocks.Run(1s);
        schedule.PauseEnded();
    }
    return steps;
}

TEST(CheckScheduleTest, AWakeChecksOnceTheNetworkIsUpOrTenSecondsLaterAndABurstGivesOneCheck)
{
    // Step 0 checks, as the first step of every run does; the machine
    // sleeps for two hours before step 100.
    constexpr int kWake = 100;
    const struct {
        const char* name;
        std::function<void(int, CheckSchedule&, StandInClocks&)> before;
        std::vector<int> checks;
        std::vector<int> wakes;
    } cases[] = {
        {"the clocks show the sleep; no word of the network: ten seconds later",
         [](int step, CheckSchedule&, StandInClocks& clocks) {
             if (step == kWake)
                 clocks.Sleep(2h);
         },
         {0, kWake + 10},
         {kWake}},
        {"the network reachable at the wake: at once",
         [](int step, CheckSchedule& schedule, StandInClocks& clocks) {
             // Told long before the sleep, so the schedule knows at the wake that the network is
             // up and skips the ten-second wait.
             if (step == 1)
                 schedule.NetworkChanged(NetworkReach::Reachable);
             if (step == kWake)
                 clocks.Sleep(2h);
         },
         {0, kWake},
         {kWake}},
        {"the network comes up three seconds after the wake: one check, then",
         [](int step, CheckSchedule& schedule, StandInClocks& clocks) {
             if (step == kWake - 1)
                 schedule.NetworkChanged(NetworkReach::Unknown);
             if (step == kWake)
                 clocks.Sleep(2h);
             if (step == kWake + 1)
                 schedule.NetworkChanged(NetworkReach::Unreachable);
             if (step == kWake + 3)
                 schedule.NetworkChanged(NetworkReach::Reachable);
         },
         {0, kWake + 3},
         {kWake}},
        {"the network up twelve seconds after: the wake's check came first, and this is a burst of its own",
         [](int step, CheckSchedule& schedule, StandInClocks& clocks) {
             if (step == kWake)
                 clocks.Sleep(2h);
             if (step == kWake + 1)
                 schedule.NetworkChanged(NetworkReach::Unreachable);
             // The wait ran out at step 110 and gave the wake's check. This return, twelve seconds
             // after the wake, still earns its own, unlike the second return in the flapping case,
             // four seconds after the first.
             if (step == kWake + 12)
                 schedule.NetworkChanged(NetworkReach::Reachable);
         },
         {0, kWake + 10, kWake + 12},
         {kWake}},
        {"logind's word, then the clocks': one wake",
         [](int step, CheckSchedule& schedule, StandInClocks& clocks) {
             if (step == kWake) {
                 clocks.Sleep(2h);
                 // True means this call is the first to notice the wake; StartStep in the same
                 // step then has none to report, hence the empty list of wakes.
                 EXPECT_TRUE(schedule.MachineWoke());
             }
             if (step == kWake + 2)
                 schedule.NetworkChanged(NetworkReach::Reachable);
         },
         {0, kWake + 2},
         {}},
        {"the clocks', then logind's: one wake",
         [](int step, CheckSchedule& schedule, StandInClocks& clocks) {
             if (step == kWake)
                 clocks.Sleep(2h);
             if (step == kWake + 1) {
                 // StartStep already found this sleep one step earlier, so the notice brings
                 // nothing new.
                 EXPECT_FALSE(schedule.MachineWoke());
             }
             if (step == kWake + 2)
                 schedule.NetworkChanged(NetworkReach::Reachable);
         },
         {0, kWake + 2},
         {kWake}},
        {"logind alone, the clocks showing nothing",
         [](int step, CheckSchedule& schedule, StandInClocks&) {
             if (step == kWake) {
                 EXPECT_TRUE(schedule.MachineWoke());
             }
         },
         {0, kWake + 10},
         {}},
        {"the network flapping a few seconds after it came back gives no second check",
         [](int step, CheckSchedule& schedule, StandInClocks&) {
             const NetworkReach reaches[] = {NetworkReach::Unreachable, NetworkReach::Reachable,
                                             NetworkReach::Unreachable, NetworkReach::Reachable};
             // Steps 100, 102, 104 and 106 take entries 0 to 3. The return at 102 checks; the one
             // at 106 falls in the same burst.
             if (step >= kWake && step < kWake + 8 && step % 2 == 0)
                 schedule.NetworkChanged(reaches[(step - kWake) / 2]);
         },
         {0, kWake + 2},
         {}},
        {"connecting (unknown) between unreachable and reachable is still a return",
         [](int step, CheckSchedule& schedule, StandInClocks&) {
             const NetworkReach reaches[] = {NetworkReach::Reachable, NetworkReach::Unreachable, NetworkReach::Unknown,
                                             NetworkReach::Reachable};
             // The Unknown at step 102 must not erase the memory of Unreachable, or the Reachable
             // at 103 would pass for a first word and give no check.
             if (step >= kWake && step < kWake + 4)
                 schedule.NetworkChanged(reaches[step - kWake]);
         },
         {0, kWake + 3},
         {}},
        {"a first word that the network is reachable is no return",
         [](int step, CheckSchedule& schedule, StandInClocks&) {
             if (step == kWake)
                 schedule.NetworkChanged(NetworkReach::Reachable);
         },
         {0},
         {}},
        {"the clocks' jitter is no sleep",
         [](int step, CheckSchedule&, StandInClocks& clocks) {
             // The run has sixteen of these gaps, nearly 16 s in all, so each must be judged by
             // itself: summed up, they would look like a sleep.
             if (step % 10 == 0)
                 clocks.Sleep(999ms);
         },
         {0},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInClocks clocks;
        CheckSchedule schedule(clocks.Clocks());
        // 160 steps stay short of the interval's 600, so a check after step 0 comes from a wake or
        // a network return, not from an interval that ran out awake.
        const Steps steps = RunSteps(clocks, schedule, kWake + 60, [&](int step) { c.before(step, schedule, clocks); });
        EXPECT_EQ(steps.checks, c.checks);
        EXPECT_EQ(steps.wakes, c.wakes);
    }
}

TEST(CheckScheduleTest, TheIntervalCountsTimeAsleepAndOneThatRanOutAsleepWaitsForTheWakesCheck)
{
    const struct {
        const char* name;
        std::function<void(int, CheckSchedule&, StandInClocks&)> before;
        std::vector<int> checks;
    } cases[] = {
        // Ran out during the sleep: due at the wake, answered by its check,
        // and the interval counts from that.
        {"a two-hour sleep",
         [](int step, CheckSchedule&, StandInClocks& clocks) {
             // Counted from step 0, the next check was due at 600. The sleep carries the clock
             // past that, yet step 300 itself does not check: the one at 310 serves both, and 310
             // + 600 gives 910.
             if (step == 300)
                 clocks.Sleep(2h);
         },
         {0, 310, 910}},
        // A short sleep while the network's return is fresh is no new burst,
        // but its seconds count: the next check comes 5 s early.
        {"five seconds asleep within a burst",
         [](int step, CheckSchedule& schedule, StandInClocks& clocks) {
             if (step == 100)
                 schedule.NetworkChanged(NetworkReach::Unreachable);
             if (step == 101)
                 schedule.NetworkChanged(NetworkReach::Reachable);
             // The check at 101 puts the next at 701; five seconds asleep bring it to 696, and 696
             // + 600 gives 1296. A wake of its own would have added a check at 113.
             if (step == 103)
                 clocks.Sleep(5s);
         },
         {0, 101, 696, 1296}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInClocks clocks;
        CheckSchedule schedule(clocks.Clocks());
        const Steps steps = RunSteps(clocks, schedule, 1300, [&](int step) { c.before(step, schedule, clocks); });
        EXPECT_EQ(steps.checks, c.checks);
    }
}

TEST(CheckScheduleTest, ARequestedCheckRestartsTheIntervalAndSeesAWake)
{
    StandInClocks clocks;
    CheckSchedule schedule(clocks.Clocks());
    const Steps steps = RunSteps(clocks, schedule, 1000, [&](int step) {
        if (step == 200) {
            // A requested check goes through Restart and not StartStep, so neither step 200 nor
            // step 500 appears in the recorded checks.
            EXPECT_FALSE(schedule.Restart());
        }
        if (step == 500) {
            clocks.Sleep(1h);
            EXPECT_TRUE(schedule.Restart()) << "the wake shows at the request";
        }
    });
    // The wake's own check follows ten seconds later, and the interval
    // counts from it.
    EXPECT_EQ(steps.checks, (std::vector<int>{0, 510}));
    // Restart took note of the wake first, which leaves StartStep none to report at step 500.
    EXPECT_TRUE(steps.wakes.empty());
}

TEST(CheckNowThrottleTest, ARequestIsAnsweredByACheckThatEndedAfterItOrLessThanTenSecondsBefore)
{
    const CheckNowThrottle::TimePoint ended{1h};
    // The limit itself is outside: a request 9.999 s after the end is answered, one at exactly 10
    // s is not.
    const struct {
        const char* name;
        bool checked;
        CheckNowThrottle::TimePoint made;
        bool answered;
    } cases[] = {
        {"no check yet", false, ended, false},         {"made while the check ran", true, ended - 3s, true},
        {"made as it ended", true, ended, true},       {"made 9.999 s after", true, ended + 9999ms, true},
        {"made 10 s after", true, ended + 10s, false}, {"made a minute after", true, ended + 1min, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckNowThrottle throttle;
        // Without this call there is no end to measure from, so the first case stays unanswered
        // although its request time equals `ended`.
        if (c.checked)
            throttle.CheckEnded(ended);
        EXPECT_EQ(throttle.Answered(c.made), c.answered);
    }
}

}  // namespace
