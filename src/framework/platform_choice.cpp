/*
 * Reads four environment variables into a SessionDisplays and decides from them and the program's
 * arguments whether to ask Qt for X11.
 */
#include "framework/platform_choice.h"

#include <algorithm>
#include <cstdlib>

namespace {

// An unset variable and an empty one both give "", so they count the same.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

SessionDisplays SessionDisplaysFromEnvironment()
{
    return {
        .qtPlatform = Variable("QT_QPA_PLATFORM"),
        .waylandDisplay = Variable("WAYLAND_DISPLAY"),
        .x11Display = Variable("DISPLAY"),
        .sessionType = Variable("XDG_SESSION_TYPE"),
    };
}

std::string ChooseQtPlatform(const SessionDisplays& session, const std::vector<std::string>& arguments)
{
    // Qt takes the option with one dash or two.
    const bool platformArgument = std::ranges::any_of(
        arguments, [](const std::string& argument) { return argument == "-platform" || argument == "--platform"; });
    if (!session.qtPlatform.empty() || platformArgument)
        return {};
    const bool wayland = !session.waylandDisplay.empty() || session.sessionType == "wayland";
    // WAYLAND_DISPLAY "wayland-0" with DISPLAY ":0" gives "xcb"; without DISPLAY the result is
    // empty.
    return wayland && !session.x11Display.empty() ? "xcb" : "";
}
