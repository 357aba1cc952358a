/*
 * Wraps the system's write with a byte budget that copies of the function share.
 */
#include "support/failing_writer.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

WriteFunction FailAfterBytes(std::size_t budget)
{
    auto left = std::make_shared<std::size_t>(budget);
    return [left](int fd, const void* data, std::size_t size) -> ssize_t {
        if (*left == 0) {
            errno = ENOSPC;
            return -1;
        }
        // The write that crosses the limit is cut short, and only the next one fails.
        const ssize_t written = ::write(fd, data, std::min(size, *left));
        if (written > 0)
            *left -= static_cast<std::size_t>(written);
        return written;
    };
}
