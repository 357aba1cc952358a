#pragma once

#include "child_process.h"
#include "screen_text.h"

#include <sys/types.h>

#include <optional>
#include <set>
#include <string>

struct _XDisplay;

// A rectangle in a window's own coordinates.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The harness's own connection to the X server: it sees windows appear
// and map, reads their pixels and clicks like a user, from outside the
// programs it measures.
class XScreen {
public:
    using WindowId = unsigned long;

    // Watches every top-level window from now on.
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    struct MappedWindow {
        WindowId window = 0;
        Clock::time_point viewable;  // when the server reported it mapped, frame and all
    };
    // The first top-level window of process `pid` to become viewable.
    std::optional<MappedWindow> WaitForMappedWindow(pid_t pid, Seconds limit);

    // The size of the window's client area.
    Rect Client(WindowId window);
    GrayImage Grab(WindowId window, const Rect& area);
    void MovePointer(WindowId window, int x, int y);
    // Presses and releases the first button where the pointer is; returns
    // when the press left for the server.
    Clock::time_point Click();

    // True once a window manager has named itself on the root window.
    bool WindowManagerRunning();

private:
    void Watch(WindowId window);
    std::optional<WindowId> ViewableWindowOf(pid_t pid);
    void HandleEvents();

    _XDisplay* m_display = nullptr;
    WindowId m_root = 0;
    std::set<WindowId> m_watched;
};
