/*
 * Learns from a downloaded page whether a newer version exists and tells the main window. The
 * page's constructor does the download, ReadVersionPage copies the two values found into
 * AppOptions, and the message is posted only if the version compares as greater. AppOptions is
 * written before that comparison, so it changes even when nothing is posted.
 */
#include "net/version_page.h"

#include "common/app_options.h"
#include "common/messages.h"
#include "framework/main_window_ref.h"
#include "framework/post.h"
#include "framework/win_thread.h"
#include "string_table.h"

#include <algorithm>
#include <compare>
#include <vector>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kValueEnd = "-->";

// The parts of a dotted number without their leading zeros, trailing zero
// parts dropped; nothing when it is not one.
std::optional<std::vector<std::string_view>> VersionParts(std::string_view version)
{
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t dot = version.find('.');
        std::string_view part = version.substr(0, dot);
        // Refuses "", "1." and "1..2" through the empty part, and signs, spaces and letters
        // through the digit test.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        // A part of zeros only has no other character to find, so the minimum limits the cut to
        // its length and leaves it empty: "010" becomes "10", "0" becomes "".
        part.remove_prefix(std::min(part.find_first_not_of('0'), part.size()));
        parts.push_back(part);
        if (dot == std::string_view::npos)
            break;
        version.remove_prefix(dot + 1);
    }
    // "1.0.0" shrinks to the single part "1", and "0" to no parts at all.
    while (!parts.empty() && parts.back().empty())
        parts.pop_back();
    return parts;
}

// Compared by length first, any number of digits compares without overflow.
std::strong_ordering CompareNumbers(std::string_view a, std::string_view b)
{
    // Holds only for digits without leading zeros, as VersionParts leaves them: "10" beats "9" by
    // length, and at equal length text order is number order.
    if (const auto byLength = a.size() <=> b.size(); std::is_neq(byLength))
        return byLength;
    return a.compare(b) <=> 0;
}

}  // namespace

std::optional<std::strong_ordering> CompareVersions(std::string_view a, std::string_view b)
{
    const auto aParts = VersionParts(a);
    const auto bParts = VersionParts(b);
    if (!aParts || !bParts)
        return std::nullopt;
    for (std::size_t i = 0; i < std::min(aParts->size(), bParts->size()); ++i) {
        if (const auto order = CompareNumbers((*aParts)[i], (*bParts)[i]); std::is_neq(order))
            return order;
    }
    // All shared parts are equal here. The longer version is the newer one because its last part
    // cannot be zero: "1.2.1" beats "1.2".
    return aParts->size() <=> bParts->size();
}

// With the key "Version:", the text "Version: 1.4 -->" is cut to "Version: 1.4 ", then to " 1.4 "
// and at last to "1.4". A key must share no character with the start of its values, or that start
// is lost too.
bool FindValue(std::string_view text, std::string_view key, std::string& value)
{
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos)
        return false;

    std::string_view found = text.substr(at);
    const std::size_t end = found.find(kValueEnd);
    found = end == std::string_view::npos ? std::string_view() : found.substr(0, end);

    // The key goes as a set of characters, not as a prefix.
    found.remove_prefix(std::min(found.find_first_not_of(key), found.size()));
    found.remove_prefix(std::min(found.find_first_not_of(kWhiteSpace), found.size()));
    const std::size_t last = found.find_last_not_of(kWhiteSpace);
    found = last == std::string_view::npos ? std::string_view() : found.substr(0, last + 1);

    value.assign(found);
    return true;
}

CVersionPage::CVersionPage(const std::string& url, const DownloadControl& control)
{
    if (DownloadPage(url, text, control).failed)
        text.clear();
}

bool CVersionPage::Lookup(unsigned keyId, std::string& value) const
{
    return FindValue(LoadString(keyId), value);
}

bool ReadVersionPage(const CVersionPage& page)
{
    const std::string ownVersion = LoadString(IDS_PROGRAM_VERSION);
    // Only a missing key brings the fallback. A key found with an empty value leaves the version
    // empty, which compares as no number and so never counts as newer.
    if (!page.Lookup(IDS_LATEST_VERSION_KEY, AppOptions.LatestVersion))
        AppOptions.LatestVersion = ownVersion;
    if (!page.Lookup(IDS_DOWNLOAD_URL_KEY, AppOptions.DownloadURL))
        AppOptions.DownloadURL = LoadString(IDS_DEFAULT_INSTALLER_URL);
    // Only upwards: whoever controls or intercepts the page must not be able
    // to bring back an older signed release with its known faults.
    return CompareVersions(AppOptions.LatestVersion, ownVersion) == std::strong_ordering::greater;
}

void CheckForNewVersion(CWinThread& worker, const std::string& pageUrl, const HttpTimeouts& timeouts)
{
    const CVersionPage page(pageUrl, {.aborted = [&worker] { return worker.QuitRequested(); }, .timeouts = timeouts});
    if (ReadVersionPage(page))
        PostToMainWindow<msg::UpgradeAvailable>(worker);
}
