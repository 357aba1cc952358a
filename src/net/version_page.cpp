#include "net/version_page.h"

#include "common/app_options.h"
#include "common/messages.h"
#include "framework/main_window_ref.h"
#include "framework/win_thread.h"
#include "string_table.h"

#include <algorithm>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kValueEnd = "-->";

}  // namespace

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
    if (!page.Lookup(IDS_LATEST_VERSION_KEY, AppOptions.LatestVersion))
        AppOptions.LatestVersion = ownVersion;
    if (!page.Lookup(IDS_DOWNLOAD_URL_KEY, AppOptions.DownloadURL))
        AppOptions.DownloadURL = LoadString(IDS_DEFAULT_INSTALLER_URL);
    // Any other version is offered, an older or an empty one as well.
    return AppOptions.LatestVersion != ownVersion;
}

void CheckForNewVersion(CWinThread& worker, const std::string& pageUrl, const HttpTimeouts& timeouts)
{
    const CVersionPage page(pageUrl, {.aborted = [&worker] { return worker.QuitRequested(); }, .timeouts = timeouts});
    if (ReadVersionPage(page) && WaitForMainWindow(worker))
        g_pMainWnd.Post(Message(WM_UPGRADE_AVAILABLE));
}
