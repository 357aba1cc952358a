#pragma once

#include "framework/file_locations.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// A desktop entry in the user's autostart directory, which desktop sessions
// (GNOME, KDE Plasma, Xfce, LXQt, ...) start at login.
struct AutostartEntry {
    std::string name;
    std::string comment;
    std::string icon;
    // The program's absolute path, then its arguments.
    std::vector<std::string> command;
};

// `<id>.desktop` in `autostart/` under the user's configuration base
// directory; "" when there is no such directory.
std::string AutostartEntryPath(const BaseDirectoryEnvironment& environment, std::string_view id);

// The Exec value that runs `command` with exactly these arguments: each one
// quoted where it holds a character the Exec syntax reserves, percent signs
// doubled so that none reads as a field code, then escaped as every string
// value is. Nothing when an argument cannot be written in a desktop entry:
// text that is not UTF-8, or a control character other than tab, line feed
// and carriage return.
std::optional<std::string> ExecValue(const std::vector<std::string>& command);

// The entry's whole text; nothing when its command cannot be written.
std::optional<std::string> AutostartEntryText(const AutostartEntry& entry);

// Whether a session would start the entry `text`: not when the desktop's own
// settings switched it off (Xfce and LXQt write Hidden=true, GNOME
// X-GNOME-Autostart-enabled=false).
bool AutostartEntryEnabled(std::string_view text);

// Whether the entry at `path` is there and switched on; one that cannot be
// read counts as on, since it is there.
bool AutostartEntryOn(const std::string& path);

// Writes the entry atomically, making the directories missing above it.
std::error_code WriteAutostartEntry(const std::string& path, std::string_view text);

// Removes the entry; one that is not there is no failure.
std::error_code RemoveAutostartEntry(const std::string& path);
