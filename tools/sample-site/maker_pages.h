#pragma once

#include <string>
#include <string_view>

namespace sample_site {

inline constexpr std::string_view kVersionPagePath = "/maker/tidewickreporter.html";
inline constexpr std::string_view kInstallerPath = "/maker/TidewickReporterSetup.exe";
inline constexpr std::string_view kSignatureSuffix = ".minisig";

// The maker's page that names the latest version and where its installer is.
// siteRoot: "http://host:port".
std::string renderVersionPage(std::string_view siteRoot, std::string_view latestVersion);

// Whether a version can stand in the page as written: it must not end the
// comment that carries it or run onto another line.
bool isAcceptableVersion(std::string_view version);

// Served as the installer when no real one was given.
std::string placeholderInstaller();

}  // namespace sample_site
