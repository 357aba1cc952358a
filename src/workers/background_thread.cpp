#include "workers/background_thread.h"

#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "framework/heap_settings.h"
#include "framework/post.h"
#include "model/link_messages.h"
#include "net/download_page.h"
#include "net/extract_links.h"
#include "workers/foreground_thread.h"
#include "workers/upgrade_leftovers.h"

#include <utility>

namespace {

// Idle steps, about a second each, from a check's end to the return of what
// it freed: by then the foreground's pass and the window have taken its
// links and let go of their copies.
constexpr int kStepsUntilTrim = 3;

HttpTimeouts WithDeadline(HttpTimeouts timeouts, std::chrono::milliseconds deadline)
{
    timeouts.deadline = deadline;
    return timeouts;
}

}  // namespace

CBackgroundThread::CBackgroundThread(BackgroundSources sources)
    : m_sources(std::move(sources)), m_host(HostOf(m_sources.frontPageUrl)), m_schedule(m_sources.machineClocks)
{
    m_messages.On<msg::CheckNow>(&CBackgroundThread::OnCheckNow);
    m_messages.On<msg::MachineWoke>(&CBackgroundThread::OnMachineWoke);
    m_messages.On<msg::NetworkChanged>(&CBackgroundThread::OnNetworkChanged);
    m_messages.On<msg::StartUpgrade>(&CBackgroundThread::OnStartUpgrade);
}

bool CBackgroundThread::InitInstance()
{
    RemoveUpgradeLeftovers(m_sources.downloadDir);
    // The first check waits for this one: its deadline bounds that wait,
    // and whatever becomes of it, the checks go on.
    if (m_sources.checkVersion) {
        const HttpTimeouts timeouts = WithDeadline(m_sources.timeouts, m_sources.deadlines.versionPage);
        CheckForNewVersion(*this, m_sources.versionPageUrl, timeouts);
    }
    return true;
}

bool CBackgroundThread::OnIdle()
{
    using namespace std::chrono_literals;
    const IdleStep step = m_schedule.StartStep(AppOptions.RefreshTime, AppOptions.RefreshUnits);
    TellWindowIfWoke(step.woke);
    if (step.check)
        Check();
    else if (m_stepsUntilTrim > 0 && --m_stepsUntilTrim == 0)
        ReturnFreedHeap();
    // A message ends the pause so that "check now" is answered at once; only
    // a whole second counts towards the interval.
    if (PauseUntilMessage(1000ms))
        m_schedule.PauseEnded();
    return true;
}

void CBackgroundThread::Check()
{
    auto started = std::make_unique<CheckOutcome>();
    started->time = m_sources.clock();
    started->host = m_host;
    TellWindow<msg::CheckStatus>(std::move(started));

    std::string page;
    const DownloadControl control{
        .aborted = [this] { return QuitRequested(); },
        .timeouts = WithDeadline(m_sources.timeouts, m_sources.deadlines.frontPage),
        .held = m_frontPage,
    };
    const DownloadResult download = DownloadPage(m_sources.frontPageUrl, page, control);

    auto outcome = std::make_unique<CheckOutcome>();
    outcome->time = m_sources.clock();
    outcome->host = m_host;
    if (download.failed) {
        // Nothing is posted: the foreground keeps its links until the next
        // page arrives.
        outcome->state = CheckState::Failed;
        outcome->reason = download.reason;
        outcome->proxyHost = download.proxyHost;
    } else if (download.unchanged) {
        // The foreground already has these links.
        outcome->state = CheckState::Succeeded;
    } else {
        auto links = std::make_unique<CLinkArray>();
        ExtractLinks(page, *links);
        outcome->state = CheckState::Succeeded;
        CWinThread* receiver = m_sources.linkReceiver ? m_sources.linkReceiver() : g_pForegroundThread;
        // Only a page the foreground got may be answered by "unchanged"
        // later.
        const bool posted = receiver != nullptr && Post<msg::PageLinks>(*receiver, std::move(links));
        m_frontPage = posted ? download.validators : PageValidators{};
    }
    // Before the report: a request the window makes on seeing it is new.
    m_checkNow.CheckEnded(m_sources.steadyClock());
    m_lastOutcome = *outcome;
    TellWindow<msg::CheckStatus>(std::move(outcome));
    m_stepsUntilTrim = kStepsUntilTrim;
}

template <class M, class... Args>
void CBackgroundThread::TellWindow(Args&&... args)
{
    if (m_sources.statusReceiver) {
        if (CWinThread* receiver = m_sources.statusReceiver())
            Post<M>(*receiver, std::forward<Args>(args)...);
        return;
    }
    // The first check may end before the window is up; waiting for it keeps
    // that outcome from being lost. Later this returns at once.
    PostToMainWindow<M>(*this, std::forward<Args>(args)...);
}

void CBackgroundThread::TellWindowIfWoke(bool woke)
{
    if (woke)
        TellWindow<msg::MachineWoke>();
}

void CBackgroundThread::OnCheckNow(std::unique_ptr<CheckRequest> request)
{
    // The window shows "Checking" from the request until a check ends: the
    // check that answers it may have ended before the request came.
    if (m_checkNow.Answered(request->made)) {
        TellWindow<msg::CheckStatus>(std::make_unique<CheckOutcome>(m_lastOutcome));
        return;
    }
    TellWindowIfWoke(m_schedule.Restart());
    Check();
}

void CBackgroundThread::OnMachineWoke()
{
    TellWindowIfWoke(m_schedule.MachineWoke());
}

void CBackgroundThread::OnNetworkChanged(NetworkReach reach)
{
    m_schedule.NetworkChanged(reach);
}

void CBackgroundThread::OnStartUpgrade(HWND dialog)
{
    // The version check on this same thread wrote both options.
    UpgradeSource source{
        .downloadUrl = AppOptions.DownloadURL,
        .latestVersion = AppOptions.LatestVersion,
        .publicKey = m_sources.updatePublicKey,
        .timeouts = m_sources.timeouts,
        .signatureDeadline = m_sources.deadlines.signature,
        .maxInstallerSize = m_sources.maxInstallerSize,
    };
    CUpgradeDownload(*this, dialog, std::move(source)).Run();
}
