/*
 * Checks, case by case, where ReachablePosition opens a 400 by 300 window for a stored position
 * and a list of screens: unchanged while enough of its top can be reached, otherwise moved onto a
 * screen.
 */
#include "ui/window_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, AWindowOutOfReachMovesOntoTheNearestScreen)
{
    const QSize window(400, 300);
    const QList<QRect> twoScreens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    // The limit is 48 pixels. The second screen ends at x = 3200, so a window stored at 3152 shows
    // 48 and stays, while one at 3153 shows 47 and moves to 3200 - 400 = 2800.
    const struct {
        const char* name;
        QPoint stored;
        QList<QRect> screens;
        QPoint opened;
    } cases[] = {
        {"well on the screen", {100, 50}, twoScreens, {100, 50}},
        {"on the second screen", {2000, 500}, twoScreens, {2000, 500}},
        {"across both screens", {1100, 500}, twoScreens, {1100, 500}},
        {"48 pixels in at the right", {1280 + 1920 - 48, 10}, twoScreens, {1280 + 1920 - 48, 10}},
        {"47 pixels in at the right", {1280 + 1920 - 47, 10}, twoScreens, {1280 + 1920 - 400, 10}},
        {"top band 47 high at the bottom", {100, 1024 - 47}, {QRect(0, 0, 1280, 1024)}, {100, 1024 - 300}},
        {"far to the right", {5000, 9}, twoScreens, {1280 + 1920 - 400, 9}},
        {"title bar above the screen", {100, -20}, twoScreens, {100, 0}},
        {"unplugged monitor on the left", {-1500, 200}, twoScreens, {0, 200}},
        {"below the shorter screen", {1500, 1050}, twoScreens, {1500, 1080 - 300}},
        {"larger than the screen", {5000, 5000}, {QRect(0, 0, 320, 240)}, {0, 0}},
        {"no screen known", {5000, 9}, {}, {5000, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReachablePosition(c.stored, window, c.screens), c.opened) << c.name;
}

}  // namespace
