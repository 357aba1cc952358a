/*
 * Writes through a bare descriptor, overwriting existing content in place, so a failure can leave
 * a partial file.
 */
#include "plain_write.h"

#include <fcntl.h>
#include <unistd.h>

bool PlainWrite(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    const bool flushed = left == 0 && ::fsync(fd) == 0;
    // Close comes first in the condition so the descriptor is released even after a failed write
    // or flush.
    return ::close(fd) == 0 && flushed;
}
