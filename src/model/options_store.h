#pragma once

#include <string>

inline constexpr char kSettingsFileName[] = "tw.bin";

std::string SettingsFilePath();

// Reads the settings file into AppOptions (once, at start) and writes it
// back (at the end, and when the options dialog saves). A failure is shown
// only while the main window exists. A file that exists but cannot be read
// is never written in this run.
void RestoreOptions();
void SaveOptions();

// Tells the main window once that the settings file could not be read;
// nothing when it could. Called once the window is up.
void TellIfSettingsUnreadable();
