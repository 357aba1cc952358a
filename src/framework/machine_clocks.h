#pragma once

#include <chrono>
#include <functional>

// The machine's two clocks that count from its start: `awake` stops while
// the machine sleeps (suspended to memory or to disk), `sinceBoot` runs on,
// so the gap between them grows by exactly the time asleep. Functions, so
// that tests can stand in for them.
struct MachineClocks {
    std::function<std::chrono::nanoseconds()> awake;
    std::function<std::chrono::nanoseconds()> sinceBoot;
};

// The system's: CLOCK_MONOTONIC and CLOCK_BOOTTIME. Where the system has no
// clock that runs on during sleep, both are the monotonic one and no sleep
// shows.
MachineClocks SystemMachineClocks();
