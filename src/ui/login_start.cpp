/*
 * Turns starting at login on and off through an autostart entry in the user's configuration. The
 * entry itself is the only record of the setting: it is looked up at each call, so the answer
 * follows changes made outside the program. Failures to write or remove it reach the user as
 * message boxes.
 */
#include "ui/login_start.h"

#include "builtin_settings.h"
#include "framework/autostart_entry.h"
#include "framework/file_locations.h"
#include "framework/message_box.h"
#include "framework/program_dir.h"
#include "framework/translations.h"
#include "ui/minimized_start.h"

#include <QCoreApplication>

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
    // An entry that exists but is switched off by the desktop counts as off, so it is written anew
    // rather than removed.
    if (AutostartEntryOn(path)) {
        if (const std::error_code error = RemoveAutostartEntry(path))
            AfxMessageBox(
                Filled(QCoreApplication::translate("LoginStart", "Cannot stop TidewickReporter from starting at login: "
                                                                 "cannot remove %1: %2."),
                       {path, error.message()}));
        // Reached after a failed removal too, so one call never both removes and writes.
        return;
    }
    // The program that wrote the entry is the one the session starts, a
    // portable copy as well as an installed one.
    const std::string program = ExecutablePath();
    // WindowStartFrom looks for this same argument, so a login start comes up minimised. No text
    // comes back when the entry cannot be expressed.
    const std::optional<std::string> text = AutostartEntryText({
        .name = "TidewickReporter",
        .comment = "Watch a news site's front page and hear of every new headline",
        .icon = builtin::kAppId,
        .command = {program, kMinimizedArgument},
    });
    // Checked before writing, so an unusable path leaves the disk untouched.
    if (program.empty() || !text) {
        AfxMessageBox(Filled(
            QCoreApplication::translate("LoginStart",
                                        "Cannot start TidewickReporter at login: its path %1 cannot be written in an "
                                        "autostart entry."),
            {program}));
        return;
    }
    if (const std::error_code error = WriteAutostartEntry(path, *text))
        AfxMessageBox(Filled(
            QCoreApplication::translate("LoginStart", "Cannot start TidewickReporter at login: cannot write %1: %2."),
            {path, error.message()}));
}
