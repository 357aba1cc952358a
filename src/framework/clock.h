#pragma once

#include <cstdint>
#include <functional>

// Seconds since 1970-01-01 00:00:00 UTC, signed 64-bit. Whatever reads the
// time takes a Clock, so tests can set the time instead of waiting for it.
using Clock = std::function<std::int64_t()>;

// The system's calendar time.
std::int64_t SystemTime();
