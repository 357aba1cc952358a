/*
 * Cuts a path after its last slash, and applies that to the target of /proc/self/exe to find the
 * running program's directory.
 */
#include "framework/program_dir.h"

#include <filesystem>
#include <system_error>

std::string DirectoryWithSlash(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    // "/opt/x" gives "/opt/", and "/x" gives "/".
    return std::string(path.substr(0, slash + 1));
}

std::string ExecutableDirectory()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string{} : DirectoryWithSlash(self.string());
}
