/*
 * Reads the system clock, dropping fractions of a second.
 */
#include "framework/clock.h"

#include <chrono>

std::int64_t SystemTime()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
