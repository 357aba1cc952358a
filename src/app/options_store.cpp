/*
 * Moves the options record between memory and one file in the program directory, holding the
 * filter lock across the whole transfer.
 */
#include "app/options_store.h"

#include "app/app_options.h"
#include "app/globals.h"
#include "framework/main_window_ref.h"
#include "framework/message_box.h"
#include "model/settings_file.h"

#include <mutex>

std::string SettingsFilePath()
{
    return g_strProgramDir + kSettingsFileName;
}

void RestoreOptions()
{
    std::error_code error;
    {
        // The inner block releases the lock before the message box opens, so no worker waits for
        // it while the user reads.
        std::lock_guard lock(FilterListLock);
        error = LoadSettingsFile(SettingsFilePath(), AppOptions);
    }
    if (error && g_pMainWnd.IsSet())
        AfxMessageBox("Error restoring options!");
}

void SaveOptions()
{
    std::error_code error;
    {
        std::lock_guard lock(FilterListLock);
        error = SaveSettingsFile(SettingsFilePath(), AppOptions);
    }
    if (error && g_pMainWnd.IsSet())
        AfxMessageBox("Error saving options!");
}
