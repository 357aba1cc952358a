/*
 * Wraps the system's read and write so that they fail on demand with a real errno, either after a
 * number of bytes or while a flag is set.
 */
#include "support/failing_io.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

template <class Buffer, class Transfer>
auto FailingAfter(std::size_t budget, int error, Transfer transfer)
{
    // Shared, so copies of the returned function draw on one budget.
    auto left = std::make_shared<std::size_t>(budget);
    return [left, error, transfer](int fd, Buffer data, std::size_t size) -> ssize_t {
        if (*left == 0) {
            errno = error;
            return -1;
        }
        // With 10 bytes left, a request for 16 passes 10 and reports a short count; the call after
        // it fails.
        const ssize_t done = transfer(fd, data, std::min(size, *left));
        if (done > 0)
            *left -= static_cast<std::size_t>(done);
        return done;
    };
}

}  // namespace

WriteFunction WriteFailingAfter(std::size_t budget)
{
    return FailingAfter<const void*>(budget, ENOSPC, ::write);
}

SettingsReadFunction ReadFailingAfter(std::size_t budget)
{
    return FailingAfter<void*>(budget, EIO, ::read);
}

WriteFunction FillableDisk::Writer() const
{
    return [full = m_full](int fd, const void* data, std::size_t size) -> ssize_t {
        if (*full) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
}
