#pragma once

#include <string>
#include <vector>

// What the desktop session offers the program to draw on, as its
// environment tells.
struct SessionDisplays {
    std::string qtPlatform;      // QT_QPA_PLATFORM: the user's own choice
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string x11Display;      // DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE
};

SessionDisplays SessionDisplaysFromEnvironment();

// The Qt platform to ask for, or empty to leave the choice to Qt. A Wayland
// client can neither place its window nor learn that it was minimised, so
// where the session offers X11 beside Wayland (XWayland) the program runs
// on X11, unless the user chose a platform by QT_QPA_PLATFORM or a
// -platform argument.
std::string ChooseQtPlatform(const SessionDisplays& session, const std::vector<std::string>& arguments);
