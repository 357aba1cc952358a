#pragma once

#include <string>
#include <string_view>

// The directory part of `path` up to and including its last '/', or "" when
// it has none.
std::string DirectoryWithSlash(std::string_view path);

// The directory of the running executable, with its trailing '/'.
std::string ExecutableDirectory();
