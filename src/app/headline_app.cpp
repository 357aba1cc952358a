#include "app/headline_app.h"

#include "app/worker_set.h"
#include "builtin_settings.h"
#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "framework/atomic_file.h"
#include "framework/file_locations.h"
#include "framework/http_get.h"
#include "framework/main_window_ref.h"
#include "framework/program_dir.h"
#include "framework/single_instance.h"
#include "model/options_store.h"
#include "string_table.h"
#include "ui/headline_dlg.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <system_error>

namespace {

// Beside the executable when it is kept portable, else in the user's own
// directories, which are made here when missing. A directory that cannot be
// made shows later as its file's load or save failure.
void PlaceFiles()
{
    g_fileLocations = ChooseFileLocations(ExecutableDirectory(), {kSettingsFileName, LoadString(IDS_ARCHIVE_FILE)},
                                          "TidewickReporter", CurrentBaseDirectoryEnvironment());
    static_cast<void>(CreatePrivateDirectories(g_fileLocations.settingsDir));
    static_cast<void>(CreatePrivateDirectories(g_fileLocations.archiveDir));
}

}  // namespace

bool CHeadlineApp::InitInstance()
{
    // On Wayland the window gets its icon and name from the desktop entry of this id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(builtin::kAppId));
    PlaceFiles();
    // A second start with these settings brings the first one forward and
    // leaves the files to it.
    SingleInstance instance(g_fileLocations.settingsDir, [] { g_pMainWnd.Post(Message(WM_SHOW_WINDOW)); });
    if (!instance.IsFirst()) {
        instance.AskFirstToShow();
        return false;
    }
    // What a killed save left behind; no save of this run has begun yet.
    RemoveLeftoverTemporaries(SettingsFilePath());
    RemoveLeftoverTemporaries(g_fileLocations.archiveDir + LoadString(IDS_ARCHIVE_FILE));
    AppOptions.SetDefaults();
    RestoreOptions();

    InitHttpClient();
    WorkerSet workers;
    workers.Start();

    CHeadlineDlg mainWindow;
    // Runs in the window's modal loop, once the window is up.
    QTimer::singleShot(0, &TellIfSettingsUnreadable);
    mainWindow.DoModal();

    g_pMainWnd.Close();
    m_exitCode = workers.Stop();
    workers.Release();
    // The window has gone: the one place left to tell is standard error.
    if (const std::error_code error = SaveOptions()) {
        std::fprintf(stderr, "TidewickReporter: cannot save %s: %s\n", SettingsFilePath().c_str(),
                     error.message().c_str());
        m_exitCode = 1;
    }
    return false;
}

int CHeadlineApp::ExitInstance()
{
    return m_exitCode;
}

void CHeadlineApp::SaveAllModified()
{
    static_cast<void>(SaveOptions());
}
