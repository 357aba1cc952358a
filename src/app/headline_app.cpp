#include "app/headline_app.h"

#include "app/worker_set.h"
#include "builtin_settings.h"
#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/unreadable_file.h"
#include "framework/atomic_file.h"
#include "framework/file_locations.h"
#include "framework/instance_lock.h"
#include "framework/main_window_ref.h"
#include "framework/message_box.h"
#include "framework/post.h"
#include "framework/program_dir.h"
#include "framework/single_instance.h"
#include "framework/system_bus_watch.h"
#include "framework/translations.h"
#include "framework/widgets/plain_message_box.h"
#include "model/lock_question.h"
#include "model/options_store.h"
#include "string_table.h"
#include "ui/headline_dlg.h"
#include "workers/current_links_file.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <system_error>

namespace {

constexpr char kLockFileName[] = "tw.lock";

// Beside the executable when it is kept portable, else (and always in a
// packaged build) in the user's own directories, which are made here when
// missing. A directory that cannot be made shows later as its file's load or
// save failure.
void PlaceFiles()
{
    g_fileLocations =
        ChooseFileLocations(ExecutableDirectory(), {kSettingsFileName, LoadString(IDS_ARCHIVE_FILE)},
                            "TidewickReporter", CurrentBaseDirectoryEnvironment(),
                            builtin::kPackaged ? Placement::UserDirectories : Placement::PortableWhereWritable);
    static_cast<void>(CreatePrivateDirectories(g_fileLocations.settingsDir));
    static_cast<void>(CreatePrivateDirectories(g_fileLocations.archiveDir));
}

// Asked before the window exists; a signal meanwhile answers No.
bool AskToTakeOverLock(const std::string& host, const std::string& lockPath)
{
    return RunPlainMessageBox(QMessageBox::Question, QStringLiteral("TidewickReporter"),
                              QString::fromStdString(TakeOverLockQuestion(host, lockPath)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// What the system bus says, passed on: a wake to the background worker,
// which tells the window when it begins a burst of checks; the network's
// reach to the worker and to the window.
SystemBusWatch::Listeners TellWorkerAndWindow()
{
    return {
        .woke =
            [] {
                if (g_pBackgroundThread)
                    Post<msg::MachineWoke>(*g_pBackgroundThread);
            },
        .networkChanged =
            [](NetworkReach reach) {
                if (g_pBackgroundThread)
                    Post<msg::NetworkChanged>(*g_pBackgroundThread, reach);
                Post<msg::NetworkChanged>(g_pMainWnd, reach);
            },
    };
}

// Why this start ends without a window, told on the screen and in the log.
void TellWhyNotStarted(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    AfxMessageBox(text);
}

}  // namespace

bool CHeadlineApp::MayRun(const InstanceLock& lock, WindowStart start)
{
    switch (lock.GetOutcome()) {
    case InstanceLock::Outcome::Taken:
        return true;
    case InstanceLock::Outcome::Declined:
        return false;
    case InstanceLock::Outcome::HeldHere:
        // A second start with these settings brings the first one forward
        // and leaves the files to it. One asked to start out of the way (a
        // session's start at login while the program runs already) leaves
        // the running one where it is.
        if (start == WindowStart::Minimized)
            return false;
        if (!SingleInstance::AskFirstToShow(g_fileLocations.settingsDir)) {
            TellWhyNotStarted(Filled(
                QCoreApplication::translate("HeadlineApp", "TidewickReporter is already running with the settings "
                                                           "in %1, but it did not answer the request to show its "
                                                           "window."),
                {g_fileLocations.settingsDir}));
            m_exitCode = 1;
        }
        return false;
    case InstanceLock::Outcome::Failed:
        break;
    }
    TellWhyNotStarted(
        Filled(QCoreApplication::translate("HeadlineApp", "TidewickReporter cannot start: the lock file %1 %2."),
               {lock.Path(), lock.Problem()}));
    m_exitCode = 1;
    return false;
}

bool CHeadlineApp::InitInstance()
{
    // On Wayland the window gets its icon and name from the desktop entry of this id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(builtin::kAppId));
    const WindowStart start = WindowStartFrom(QCoreApplication::arguments());
    PlaceFiles();
    const std::string lockPath = g_fileLocations.settingsDir + kLockFileName;
    const InstanceLock lock(lockPath, ThisHostName(),
                            [&lockPath](const std::string& host) { return AskToTakeOverLock(host, lockPath); });
    if (!MayRun(lock, start))
        return false;
    // Set while the window runs.
    CHeadlineDlg* runningWindow = nullptr;
    const SingleInstance instance(g_fileLocations.settingsDir, [&runningWindow] {
        if (runningWindow)
            runningWindow->OnSecondStart();
    });
    // What a killed save left behind; no save of this run has begun yet.
    RemoveLeftoverTemporaries(SettingsFilePath());
    RemoveLeftoverTemporaries(g_fileLocations.archiveDir + LoadString(IDS_ARCHIVE_FILE));
    RemoveLeftoverTemporaries(g_fileLocations.archiveDir + kCurrentLinksFileName);
    AppOptions.SetDefaults();
    RestoreOptions();

    // libcurl sets itself up on the background worker's first download,
    // off the way to the first frame.
    WorkerSet workers;
    workers.Start();

    CHeadlineDlg mainWindow(WorkerMailboxes::Running(), nullptr, start);
    runningWindow = &mainWindow;
    // Runs in the window's modal loop, once the window is up.
    QTimer::singleShot(0, &TellIfSettingsUnreadable);
    // Its answers come in the window's loop too.
    SystemBusWatch systemBus(TellWorkerAndWindow());
    systemBus.Start();
    mainWindow.DoModal();
    runningWindow = nullptr;

    g_pMainWnd.Close();
    m_exitCode = workers.Stop();
    workers.Release();
    // The window has gone: the one place left to tell is standard error.
    if (const std::error_code error = SaveOptions()) {
        if (SettingsTargetMissing())
            std::fputs(MissingTargetAtEndText(SettingsLinkPath(), SettingsFilePath()).c_str(), stderr);
        else
            std::fprintf(stderr, "TidewickReporter: cannot save %s: %s\n", SettingsFilePath().c_str(),
                         error.message().c_str());
        m_exitCode = 1;
    }
    return false;
}

void CHeadlineApp::SaveAllModified()
{
    static_cast<void>(SaveOptions());
}
