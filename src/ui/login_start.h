#pragma once

#include <string>

// Starting the program with the user's desktop session, through its
// autostart entry: a copy of its desktop entry's name in the user's
// autostart directory that runs this very program with "--minimized".

// Where the entry goes; "" when the user has no configuration directory.
std::string LoginStartEntryPath();

// Whether the desktop session starts the program at login: the entry is
// there and the desktop's settings have not switched it off.
bool StartsAtLogin();

// Writes the entry when the program does not start at login, removes it
// when it does; tells the user in a message box when that fails.
void SwitchStartAtLogin();
