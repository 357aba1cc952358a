/*
 * Keeps the main window's state and handle in one atomic number, so threads see both change
 * together. Senders go through Handle, which gives 0 unless a window is set, and then drop the
 * message. WaitForMainWindow polls the shared g_pMainWnd until it leaves "not yet set".
 */
#include "framework/main_window_ref.h"

#include "framework/win_thread.h"

#include <chrono>

MainWindowRef g_pMainWnd;

void MainWindowRef::Set(HWND window)
{
    m_value = static_cast<std::int64_t>(window);
}

void MainWindowRef::Close()
{
    m_value = kClosed;
}

void MainWindowRef::Reset()
{
    m_value = kNotYetSet;
}

MainWindowState MainWindowRef::State() const
{
    // Read once, so both comparisons judge the same value even if another thread calls Close
    // between them.
    const std::int64_t value = m_value;
    if (value == kNotYetSet)
        return MainWindowState::NotYetSet;
    return value == kClosed ? MainWindowState::Closed : MainWindowState::Set;
}

HWND MainWindowRef::Handle() const
{
    const std::int64_t value = m_value;
    // The markers 0 and -1 both fail this test, so a closed reference gives 0, never -1 as a
    // handle.
    return value > 0 ? static_cast<HWND>(value) : 0;
}

bool MainWindowRef::Post(Message message) const
{
    const HWND window = Handle();
    return window != 0 && PostMessage(window, std::move(message));
}

bool MainWindowRef::Send(Message message) const
{
    const HWND window = Handle();
    return window != 0 && SendMessage(window, std::move(message));
}

bool WaitForMainWindow(CWinThread& waiter)
{
    using namespace std::chrono_literals;
    for (;;) {
        switch (g_pMainWnd.State()) {
        case MainWindowState::Set:
            return true;
        case MainWindowState::Closed:
            return false;
        case MainWindowState::NotYetSet:
            if (!waiter.Pause(10ms))
                return false;
            break;
        }
    }
}
