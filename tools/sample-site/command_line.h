#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sample_site {

struct SiteOptions {
    std::string host = "127.0.0.1";  // always an IPv4 loopback address once parsed
    int port = 0;
    int rotateSeconds = 60;  // 0: the front page never changes
    std::string latestVersion = "1.0";
    std::optional<std::filesystem::path> installer;
};

struct CommandLine {
    SiteOptions options;
    bool helpRequested = false;
    std::string error;  // empty when the arguments were accepted
};

// The version that --offer-upgrade names.
inline constexpr char kOfferedVersion[] = "1.1";

// arguments: argv without the program name. demoInstaller: the signed demo
// installer of this build, empty when the build has none.
CommandLine parseCommandLine(std::span<const char* const> arguments, int defaultPort,
                             std::string_view demoInstaller = {});

std::string usageText(int defaultPort);

}  // namespace sample_site
