#pragma once

#include <cerrno>
#include <system_error>

// The error the system call that has just failed left in errno.
inline std::error_code LastError()
{
    return {errno, std::generic_category()};
}

// Runs a system call again for as long as a signal cuts it short (it fails
// with EINTR), and returns what it returned at last: an interrupted call is
// no failure.
template <typename SystemCall>
auto RetryOnInterrupt(SystemCall call)
{
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}
