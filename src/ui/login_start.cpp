#include "ui/login_start.h"

#include "builtin_settings.h"
#include "framework/autostart_entry.h"
#include "framework/file_locations.h"
#include "framework/message_box.h"
#include "framework/program_dir.h"
#include "ui/minimized_start.h"

#include <optional>
#include <system_error>

std::string LoginStartEntryPath()
{
    return AutostartEntryPath(CurrentBaseDirectoryEnvironment(), builtin::kAppId);
}

bool StartsAtLogin()
{
    const std::string path = LoginStartEntryPath();
    return !path.empty() && AutostartEntryOn(path);
}

void SwitchStartAtLogin()
{
    const std::string path = LoginStartEntryPath();
    if (path.empty())
        return;
    if (AutostartEntryOn(path)) {
        if (const std::error_code error = RemoveAutostartEntry(path))
            AfxMessageBox("Cannot stop TidewickReporter from starting at login: cannot remove " + path + ": "
                          + error.message() + ".");
        return;
    }
    // The program that wrote the entry is the one the session starts, a
    // portable copy as well as an installed one.
    const std::string program = ExecutablePath();
    const std::optional<std::string> text = AutostartEntryText({
        .name = "TidewickReporter",
        .comment = "Watch a news site's front page and hear of every new headline",
        .icon = builtin::kAppId,
        .command = {program, kMinimizedArgument},
    });
    if (program.empty() || !text) {
        AfxMessageBox("Cannot start TidewickReporter at login: its path " + program
                      + " cannot be written in an autostart entry.");
        return;
    }
    if (const std::error_code error = WriteAutostartEntry(path, *text))
        AfxMessageBox("Cannot start TidewickReporter at login: cannot write " + path + ": " + error.message() + ".");
}
