/*
 * Checks by table when ChooseQtPlatform answers "xcb": an X display is there, WAYLAND_DISPLAY or
 * the session type points to Wayland, and neither QT_QPA_PLATFORM nor an argument names a
 * platform. The other cases expect an empty string.
 */
#include "framework/platform_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(ChooseQtPlatform, X11WhereTheSessionOffersItBesideWaylandAndTheUserChoseNothing)
{
    struct Case {
        const char* name;
        SessionDisplays session;
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Just the program's own name, so no option takes part in the choice. With it, {"", "", ":1",
    // "wayland"} gives "xcb" although WAYLAND_DISPLAY is empty.
    const std::vector<std::string> plain = {"TidewickReporter"};
    //  name, {QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE}, arguments, expected
    const Case cases[] = {
        {"Wayland with XWayland", {"", "wayland-0", ":0", ""}, plain, "xcb"},
        {"a Wayland session type with XWayland", {"", "", ":1", "wayland"}, plain, "xcb"},
        {"Wayland only", {"", "wayland-0", "", "wayland"}, plain, ""},
        {"X11 only", {"", "", ":0", "x11"}, plain, ""},
        {"no display at all", {"", "", "", ""}, plain, ""},
        {"the user's environment", {"wayland", "wayland-0", ":0", "wayland"}, plain, ""},
        {"the user's argument", {"", "wayland-0", ":0", "wayland"}, {"TidewickReporter", "-platform", "wayland"}, ""},
        {"the argument with two dashes",
         {"", "wayland-0", ":0", ""},
         {"TidewickReporter", "--platform", "wayland"},
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseQtPlatform(c.session, c.arguments), c.expected) << c.name;
}

}  // namespace
