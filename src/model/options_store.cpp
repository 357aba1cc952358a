#include "model/options_store.h"

#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/unreadable_file.h"
#include "framework/main_window_ref.h"
#include "framework/message_box.h"
#include "model/settings_file.h"

#include <memory>
#include <mutex>

namespace {

// Why the settings file of this run could not be read; empty when it could
// be, or was missing.
std::error_code g_settingsUnreadable;

}  // namespace

std::string SettingsFilePath()
{
    return g_fileLocations.settingsDir + kSettingsFileName;
}

void RestoreOptions()
{
    std::error_code error;
    {
        std::lock_guard lock(FilterListLock);
        error = LoadSettingsFile(SettingsFilePath(), AppOptions);
    }
    g_settingsUnreadable = error == std::errc::no_such_file_or_directory ? std::error_code{} : error;
    if (error && g_pMainWnd.IsSet())
        AfxMessageBox("Error restoring options!");
}

void SaveOptions()
{
    // Replacing a file that could not be read would lose what it holds.
    if (g_settingsUnreadable)
        return;
    std::error_code error;
    {
        std::lock_guard lock(FilterListLock);
        error = SaveSettingsFile(SettingsFilePath(), AppOptions);
    }
    if (error && g_pMainWnd.IsSet())
        AfxMessageBox("Error saving options!");
}

void TellIfSettingsUnreadable()
{
    if (g_settingsUnreadable)
        g_pMainWnd.Post(Message(WM_FILE_UNREADABLE, std::make_unique<StringPayload>(
                                                        UnreadableFileText(SettingsFilePath(), g_settingsUnreadable))));
}
