#pragma once

#include "net/download_page.h"

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

class CWinThread;

// The longest the version page's request may take as a whole.
inline constexpr std::chrono::seconds kVersionPageDeadline{20};

// The lookup rule of the maker's version page: the value of `key` is the
// text from its first occurrence up to the next "-->", less every leading
// character that occurs in the key and less the white space around it.
// Found without a "-->" after it, the value is empty. `value` changes only
// when the key is found.
bool FindValue(std::string_view text, std::string_view key, std::string& value);

// Compares two versions as dotted decimal numbers ("1.10" is newer than
// "1.9"; "1.0" and "1.0.0" are the same version). Nothing when either is not
// such a number (empty, a letter, an empty part).
std::optional<std::strong_ordering> CompareVersions(std::string_view a, std::string_view b);

// The maker's page that names the latest version and its installer.
class CVersionPage {
public:
    CVersionPage() = default;
    // Downloads the page at `url`. A failed download leaves the page empty:
    // a partial page or an error page names no version.
    explicit CVersionPage(const std::string& url, const DownloadControl& control = {});
    virtual ~CVersionPage() = default;

    // Looks up the key held by string resource `keyId`.
    bool Lookup(unsigned keyId, std::string& value) const;
    bool FindValue(std::string_view key, std::string& value) const { return ::FindValue(text, key, value); }

    std::string text;
};

// Sets AppOptions.LatestVersion and AppOptions.DownloadURL from the page,
// falling back to the program's own version and the default installer
// address; true only when the latest version is newer than the program's
// own, so a page that names an older release can never bring it back.
bool ReadVersionPage(const CVersionPage& page);

// The whole version check, run once by the background worker's start step:
// reads the page at `pageUrl` and, when it names a newer version, posts
// msg::UpgradeAvailable to the main window once the window exists. The
// worker's quit request ends both the download and the wait.
void CheckForNewVersion(CWinThread& worker, const std::string& pageUrl,
                        const HttpTimeouts& timeouts = {.deadline = kVersionPageDeadline});
