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

std::string ProgramAtLinkTarget(std::string_view target)
{
    constexpr std::string_view kDeleted = " (deleted)";
    std::error_code error;
    if (!target.ends_with(kDeleted) || std::filesystem::exists(target, error))
        return std::string(target);
    return std::string(target.substr(0, target.size() - kDeleted.size()));
}

std::string ExecutablePath()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string{} : ProgramAtLinkTarget(self.string());
}

std::string ExecutableDirectory()
{
    return DirectoryWithSlash(ExecutablePath());
}
