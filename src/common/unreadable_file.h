#pragma once

#include <string>
#include <system_error>

// What the user is told, once per file, when a file that exists cannot be
// read: where it is, why, and that this run leaves it alone.
std::string UnreadableFileText(const std::string& path, std::error_code reason);

// What the user is told, once per file, when `link` is a symbolic link whose
// target is not there (a disk not mounted): nothing is written in its place,
// and what is written there once it is back. `english` is the whole text, %1
// the link and %2 the target, marked for translation in the context
// "UnreadableFile".
std::string MissingTargetText(const std::string& link, const std::string& target, const char* english);

// The line for standard error when the program ends with that target still
// missing.
std::string MissingTargetAtEndText(const std::string& link, const std::string& target);
