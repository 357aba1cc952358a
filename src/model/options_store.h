#pragma once

#include <string>
#include <system_error>

inline constexpr char kSettingsFileName[] = "tw.bin";

// The settings file: the one RestoreOptions read (a symbolic link resolved
// then, so later saves replace the file it led to and the link stays), or,
// before that, its place in the settings directory.
std::string SettingsFilePath();

// Reads the settings file into AppOptions (once, at start) and writes it
// back (at the end, on a desktop session's save request, and when the
// options dialog saves). A file that exists but cannot be read is never
// written in this run. A failed read is shown only while the main window
// exists; a failed save is shown then too, once until a save succeeds
// again, and returned, so the end of the program can report it.
// A settings file that is a link whose target is missing is not read and
// not made: the defaults stand, the user is told once, and saves fail
// quietly (no_such_file_or_directory) until the target is back; then only
// options the user chose in this run (SaveChosenOptions) are written there.
void RestoreOptions();
std::error_code SaveOptions();
// SaveOptions for the options the user has just chosen.
std::error_code SaveChosenOptions();

// Whether the settings link's target is still missing, and the link itself.
bool SettingsTargetMissing();
std::string SettingsLinkPath();

// Tells the main window once that the settings file could not be read, or
// that its link's target is missing; nothing when it could be read. Called once the window is up.
void TellIfSettingsUnreadable();
