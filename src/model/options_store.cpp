#include "model/options_store.h"

#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/unreadable_file.h"
#include "framework/atomic_file.h"
#include "framework/main_window_ref.h"
#include "framework/post.h"
#include "framework/message_box.h"
#include "model/settings_file.h"

#include <memory>
#include <mutex>

namespace {

// Why the settings file of this run could not be read; empty when it could
// be, or was missing.
std::error_code g_settingsUnreadable;

// Where RestoreOptions looked for the file, and the file that led to.
std::string g_settingsPlace;
std::string g_settingsFile;

// Whether the user has been told of a failed save, with none succeeding since.
bool g_saveFailureTold = false;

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
    g_settingsFile = ResolvedPath(g_settingsPlace);
    g_saveFailureTold = false;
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
    std::error_code error;
    {
        std::lock_guard lock(FilterListLock);
        error = SaveSettingsFile(path, AppOptions);
    }
    if (!error) {
        g_saveFailureTold = false;
        return {};
    }
    if (!g_saveFailureTold && g_pMainWnd.IsSet()) {
        g_saveFailureTold = true;
        AfxMessageBox("Error saving options!\nCannot save " + path + ": " + error.message()
                      + ". Nothing is lost while the program runs: it tries again when it ends.");
    }
    return error;
}

void TellIfSettingsUnreadable()
{
    if (g_settingsUnreadable)
        Post<msg::FileUnreadable>(g_pMainWnd, std::make_unique<StringPayload>(
                                                  UnreadableFileText(SettingsFilePath(), g_settingsUnreadable)));
}
