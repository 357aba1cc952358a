#pragma once

#include <string>

inline constexpr char kSettingsFileName[] = "tw.bin";

std::string SettingsFilePath();

// Reads the settings file into AppOptions (once, at start) and writes it
// back (once, at the end). A failure is shown only while the main window
// exists.
void RestoreOptions();
void SaveOptions();
