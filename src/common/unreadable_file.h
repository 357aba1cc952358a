#pragma once

#include <string>
#include <system_error>

// What the user is told, once per file, when a file that exists cannot be
// read: where it is, why, and that this run leaves it alone.
std::string UnreadableFileText(const std::string& path, std::error_code reason);
