#pragma once

#include <QIcon>

#include <array>

// The sizes the program's icon ships drawn at: the tray's, and the window
// manager's up to 64 px, which also serves the about box's 32 px at twice
// the scale. Each is a small picture of its own, so showing the window
// decodes no large one.
inline constexpr std::array<int, 6> kProgramIconSizes = {16, 22, 24, 32, 48, 64};

// The program's icon at each of those sizes, each picture read at once
// (together a few KiB).
QIcon ProgramIcon();

// The icon theme's icon of the program's id where the desktop has one
// installed (it draws at any size the tray host asks for), else
// `ProgramIcon`.
QIcon ThemedProgramIcon();
