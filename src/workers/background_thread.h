#pragma once

#include "builtin_settings.h"
#include "common/check_outcome.h"
#include "common/check_request.h"
#include "common/globals.h"
#include "framework/clock.h"
#include "framework/http_get.h"
#include "framework/machine_clocks.h"
#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "net/download_page.h"
#include "net/news_site.h"
#include "net/version_page.h"
#include "string_table.h"
#include "workers/check_now_throttle.h"
#include "workers/check_schedule.h"
#include "workers/upgrade_download.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// The longest the front page's request may take as a whole.
inline constexpr std::chrono::seconds kFrontPageDeadline{60};

// How long each request of the worker may take as a whole, on top of the
// connect and stall limits every request has. The installer has no such
// limit: it may be large, and its progress shows.
struct RequestDeadlines {
    std::chrono::milliseconds frontPage = kFrontPageDeadline;
    std::chrono::milliseconds versionPage = kVersionPageDeadline;
    std::chrono::milliseconds signature = kSignatureDeadline;
};

// Where the background worker reads and where its links go. The program
// runs with the defaults; tests point them at a local server and a worker
// of their own.
struct BackgroundSources {
    std::string frontPageUrl = FrontPageUrl();
    std::string versionPageUrl = LoadString(IDS_MAKER_HOME_URL);
    // Off in builds whose upgrades come from the package manager: the
    // version page is never asked for, so no upgrade is ever offered.
    bool checkVersion = builtin::kSelfUpgrade;
    // Asked at every post; empty means the foreground worker of the run.
    std::function<CWinThread*()> linkReceiver{};
    // Asked at every report of a check; empty means the main window.
    std::function<CWinThread*()> statusReceiver{};
    Clock clock = SystemTime;
    // Whose gap shows that the machine slept.
    MachineClocks machineClocks = SystemMachineClocks();
    // The clock a CheckRequest is stamped with: when each check ends.
    std::function<std::chrono::steady_clock::time_point()> steadyClock = std::chrono::steady_clock::now;
    // The connect and stall limits of every request; their deadline is set
    // from `deadlines`.
    HttpTimeouts timeouts{};
    RequestDeadlines deadlines{};
    // Where earlier versions saved an upgrade's installer, with its trailing
    // '/'; what they left there goes in the start step.
    std::string downloadDir = g_fileLocations.downloadDir;
    // The minisign public key an installer must be signed with.
    std::string updatePublicKey = builtin::kUpdatePublicKey;
    std::size_t maxInstallerSize = kMaxInstallerSize;
};

// Does all network access of the program: the version check at its start
// (in builds that upgrade themselves), then the front page when its
// CheckSchedule says (at the interval the user chose, after a wake, when
// the network comes back; msg::MachineWoke and msg::NetworkChanged tell it
// what the system bus says), or at once on the window's msg::CheckNow, its
// links posted to the foreground worker as msg::PageLinks (nothing when the
// server says the page has not changed since the last) and each check's
// start and end to the window as msg::CheckStatus, and the upgrade download
// when the upgrade dialog asks for it with msg::StartUpgrade. A wake that
// begins a burst of checks is passed on to the window. Its start step first
// removes what older versions left of their upgrade downloads. A few
// seconds after each check it gives the memory the check freed, in every
// thread, back to the system.
class CBackgroundThread : public CWinThread {
public:
    CBackgroundThread() : CBackgroundThread(BackgroundSources{}) {}
    explicit CBackgroundThread(BackgroundSources sources);

protected:
    bool InitInstance() override;
    bool OnIdle() override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    // Fetches the front page, posts its links, and reports the check's start
    // and its end.
    void Check();
    // Posts a message about the checks to the window.
    template <class M, class... Args>
    void TellWindow(Args&&... args);
    void TellWindowIfWoke(bool woke);
    void OnCheckNow(std::unique_ptr<CheckRequest> request);
    void OnMachineWoke();
    void OnNetworkChanged(NetworkReach reach);
    // `dialog` gets every status text.
    void OnStartUpgrade(HWND dialog);

    BackgroundSources m_sources;
    std::string m_host;
    CheckSchedule m_schedule;
    CheckNowThrottle m_checkNow;
    // The last check's end, told again to a request it answers.
    CheckOutcome m_lastOutcome;
    // The last front page handed to the foreground, as the server named it;
    // kept in memory only.
    PageValidators m_frontPage;
    // Counts down the idle steps after a check to the return of the memory
    // it freed; 0: nothing to return.
    int m_stepsUntilTrim = 0;
    MessageMap<CBackgroundThread> m_messages;
};
