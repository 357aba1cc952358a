#pragma once

#include "framework/message.h"
#include "framework/window_registry.h"

#include <atomic>
#include <cstdint>

class CWinThread;

enum class MainWindowState { NotYetSet, Set, Closed };

// The reference through which the workers reach the main window. It is set
// once, when the window initialises, and emptied once, when its modal loop
// has ended; a sender can tell "not yet" from "closed".
class MainWindowRef {
public:
    void Set(HWND window);
    void Close();
    // Back to "not yet set", for a new run in the same process.
    void Reset();

    MainWindowState State() const;
    bool IsSet() const { return State() == MainWindowState::Set; }
    // The window's handle while set, 0 otherwise.
    HWND Handle() const;

    // Post or send to the window while it is set; otherwise the message and
    // its payload are dropped and the result is false.
    bool Post(Message message) const;
    bool Send(Message message) const;

private:
    static constexpr std::int64_t kNotYetSet = 0;
    static constexpr std::int64_t kClosed = -1;
    std::atomic<std::int64_t> m_value{kNotYetSet};
};

extern MainWindowRef g_pMainWnd;

// For a worker's start step: checks every 10 ms until the main window is
// set (true), or until it has closed or the worker is asked to quit (false).
bool WaitForMainWindow(CWinThread& waiter);
