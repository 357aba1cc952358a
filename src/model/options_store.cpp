#include "model/options_store.h"

#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/unreadable_file.h"
#include "framework/atomic_file.h"
#include "framework/failure_run.h"
#include "framework/main_window_ref.h"
#include "framework/message_box.h"
#include "framework/post.h"
#include "framework/translations.h"
#include "model/settings_file.h"

#include <QCoreApplication>

#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

// Why the settings file of this run could not be read; empty when it could
// be, or was missing.
std::error_code g_settingsUnreadable;

// Where RestoreOptions looked for the file, and the file that led to.
std::string g_settingsPlace;
std::string g_settingsFile;

// Whether g_settingsPlace is a link whose target, g_settingsFile, was
// missing at start and has not been written since.
bool g_settingsTargetMissing = false;

// Whether the user chose options in this run (the options dialog's OK).
bool g_optionsChosen = false;

// Failed saves, told once until a save succeeds again.
FailureRun g_saves;

std::string SettingsPlace()
{
    return g_fileLocations.settingsDir + kSettingsFileName;
}

}  // namespace

std::string SettingsFilePath()
{
    std::string place = SettingsPlace();
    return place == g_settingsPlace ? g_settingsFile : place;
}

void RestoreOptions()
{
    g_settingsPlace = SettingsPlace();
    g_saves.Reset();
    g_optionsChosen = false;
    g_settingsUnreadable.clear();
    // Nothing is made in place of the link; the defaults stand until the
    // target is back, and only then is anything saved.
    g_settingsFile = MissingLinkTarget(g_settingsPlace);
    g_settingsTargetMissing = !g_settingsFile.empty();
    if (g_settingsTargetMissing) {
        g_saves.CountAsTold();
        return;
    }
    g_settingsFile = ResolvedPath(g_settingsPlace);
    std::error_code error;
    {
        std::lock_guard lock(FilterListLock);
        error = LoadSettingsFile(g_settingsFile, AppOptions);
    }
    // Read before the window exists: an unreadable file is told once it
    // does (TellIfSettingsUnreadable).
    g_settingsUnreadable = error == std::errc::no_such_file_or_directory ? std::error_code{} : error;
}

std::error_code SaveOptions()
{
    // Replacing a file that could not be read would lose what it holds.
    if (g_settingsUnreadable)
        return {};
    const std::string path = SettingsFilePath();
    if (g_settingsTargetMissing) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0)
            return std::make_error_code(std::errc::no_such_file_or_directory);
        // The file that came back holds the user's settings, never read in
        // this run: the defaults must not replace them, only what the user
        // chose here.
        if (!g_optionsChosen)
            return {};
    }
    std::error_code error;
    {
        std::lock_guard lock(FilterListLock);
        error = SaveSettingsFile(path, AppOptions);
    }
    if (!error)
        g_settingsTargetMissing = false;
    // A failure before the window is up is told at the next one.
    g_saves.Take(bool(error), [&] {
        if (!g_pMainWnd.IsSet())
            return false;
        AfxMessageBox(Filled(QCoreApplication::translate("OptionsStore",
                                                         "Error saving options!\nCannot save %1: %2. Nothing is lost "
                                                         "while the program runs: it tries again when it ends."),
                             {path, error.message()}));
        return true;
    });
    return error;
}

std::error_code SaveChosenOptions()
{
    g_optionsChosen = true;
    return SaveOptions();
}

bool SettingsTargetMissing()
{
    return g_settingsTargetMissing;
}

std::string SettingsLinkPath()
{
    return g_settingsPlace;
}

void TellIfSettingsUnreadable()
{
    if (g_settingsTargetMissing)
        Post<msg::FileUnreadable>(
            g_pMainWnd, std::make_unique<StringPayload>(MissingTargetText(
                            g_settingsPlace, g_settingsFile,
                            QT_TRANSLATE_NOOP("UnreadableFile",
                                              "%1 points to %2, which is not there; nothing is lost while the program "
                                              "runs, and the options set in this run are written there once it is "
                                              "back"))));
    if (g_settingsUnreadable)
        Post<msg::FileUnreadable>(
            g_pMainWnd, std::make_unique<StringPayload>(UnreadableFileText(SettingsFilePath(), g_settingsUnreadable)));
}
