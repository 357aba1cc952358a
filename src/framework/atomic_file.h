#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <sys/types.h>

// Writes to an open descriptor; returns bytes written or -1 with errno set.
using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// The one writer for files that must survive a crash: writes a temporary file
// beside `path`, flushes it to disk, renames it over `path` and flushes the
// directory. On any failure the previous file stays whole, the temporary
// file is removed and the error is returned. `write` is replaceable so tests
// can make the disk fail part-way.
std::error_code WriteFileAtomically(const std::string& path, std::string_view contents,
                                    const WriteFunction& write = {});
