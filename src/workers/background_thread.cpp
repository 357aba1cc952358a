#include "workers/background_thread.h"

#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "model/link_array.h"
#include "net/download_page.h"
#include "net/extract_links.h"
#include "net/version_page.h"
#include "workers/foreground_thread.h"

#include <chrono>
#include <memory>

CBackgroundThread::CBackgroundThread(BackgroundSources sources) : m_sources(std::move(sources))
{
    m_messages.On(WM_START_UPGRADE, &CBackgroundThread::OnStartUpgrade);
}

bool CBackgroundThread::InitInstance()
{
    if (m_sources.checkVersion)
        CheckForNewVersion(*this, m_sources.versionPageUrl, m_sources.timeouts);
    return true;
}

bool CBackgroundThread::OnIdle(long)
{
    using namespace std::chrono_literals;
    if (m_refresh.StartStep(AppOptions.RefreshTime, AppOptions.RefreshUnits))
        RefreshLinks();
    Pause(1000ms);
    m_refresh.EndStep();
    return true;
}

void CBackgroundThread::RefreshLinks()
{
    std::string page;
    const DownloadControl control{.aborted = [this] { return QuitRequested(); }, .timeouts = m_sources.timeouts};
    // A failed download posts nothing: the foreground keeps its links until
    // the next page arrives.
    if (DownloadPage(m_sources.frontPageUrl, page, control).failed)
        return;

    auto links = std::make_unique<CLinkArray>();
    ExtractLinks(page, *links);
    CWinThread* receiver = m_sources.linkReceiver ? m_sources.linkReceiver() : g_pForegroundThread;
    if (receiver != nullptr)
        receiver->PostThreadMessage(Message(WM_PAGE_LINKS, std::move(links)));
}

void CBackgroundThread::OnStartUpgrade(Message message)
{
    // The version check on this same thread wrote both options.
    UpgradeSource source{
        .downloadUrl = AppOptions.DownloadURL,
        .latestVersion = AppOptions.LatestVersion,
        .downloadDir = m_sources.downloadDir,
        .publicKey = m_sources.updatePublicKey,
        .timeouts = m_sources.timeouts,
        .maxInstallerSize = m_sources.maxInstallerSize,
    };
    CUpgradeDownload(*this, static_cast<HWND>(message.wParam), std::move(source)).Run();
}
