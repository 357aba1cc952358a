#pragma once

#include "framework/window_registry.h"

#include <functional>

// The modal loops running now, each inside the one before: every dialog's
// and every message box's. They are ended from the inside out, so that no
// loop is left waiting for a person behind a window that has closed.
class ModalRun {
public:
    // `window` is the dialog's handle, 0 for a message box; `endAsCancelled`
    // ends the loop with the cancel result, whatever the window thinks of it.
    ModalRun(HWND window, std::function<void()> endAsCancelled);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    HWND Window() const { return m_window; }
    // Ends the loop once; later calls do nothing.
    void End();

private:
    HWND m_window;
    std::function<void()> m_endAsCancelled;
    bool m_ended = false;
};

// Ends, innermost first, every loop that runs inside the one of `window`;
// nothing when that window runs no loop.
void EndModalRunsInside(HWND window);

// Ends every loop, innermost first.
void EndEveryModalRun();
