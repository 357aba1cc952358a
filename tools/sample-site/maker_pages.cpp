#include "maker_pages.h"

namespace sample_site {

// Readers of this page take a key's value up to the next "-->" and use only
// the first occurrence of a key, so each key appears once, in a comment of
// its own, on a line of its own.
std::string renderVersionPage(std::string_view siteRoot, std::string_view latestVersion)
{
    const std::string installerUrl = std::string(siteRoot) + std::string(kInstallerPath);
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>TidewickReporter</title>\n</head>\n<body>\n<h1>TidewickReporter</h1>\n"
                       "<p>Tells you when The Tidewick Gazette puts a new headline on its front page.</p>\n"
                       "<p>Latest version: ";
    page += latestVersion;
    page += ". <a href=\"" + installerUrl + "\">Download the installer</a></p>\n";
    page += "<!--\nTW_Latest_Version ";
    page += latestVersion;
    page += "\n-->\n<!--\nTW_Download_URL " + installerUrl + "\n-->\n</body>\n</html>\n";
    return page;
}

bool isAcceptableVersion(std::string_view version)
{
    return version.find_first_of("\r\n<>&") == std::string_view::npos && version.find("--") == std::string_view::npos;
}

std::string placeholderInstaller()
{
    return "#!/bin/sh\n"
           "# Stand-in installer from the TidewickReporter sample site; it installs nothing.\n"
           "echo \"TidewickReporter sample installer: nothing to install ($*)\"\n"
           "exit 0\n";
}

}  // namespace sample_site
