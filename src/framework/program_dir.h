#pragma once

#include <string>
#include <string_view>

// The directory part of `path` up to and including its last '/', or "" when
// it has none.
std::string DirectoryWithSlash(std::string_view path);

// The running executable's absolute path, "" when the system does not tell.
std::string ExecutablePath();

// The program file that the link /proc/self/exe points to, given its target.
// Linux adds " (deleted)" once the file has been removed; a package upgrade
// replaces the program that way, and its successor at the old path is the
// program, unless a file of the longer name is really there.
std::string ProgramAtLinkTarget(std::string_view target);

// The directory of the running executable, with its trailing '/'.
std::string ExecutableDirectory();
