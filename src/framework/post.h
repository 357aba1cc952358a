#pragma once

#include "framework/main_window_ref.h"
#include "framework/message_of.h"
#include "framework/win_thread.h"
#include "framework/window_registry.h"

#include <utility>

// Posting and sending a declared message (framework/message_of.h) to a
// worker, a window handle, the main window or a mailbox. The arguments are
// the message's payload and parameter; anything else does not compile, nor
// does sending a message declared as posted, or posting one declared as
// sent. The results are those of PostThreadMessage, PostMessage and
// SendMessage: false, with the payload destroyed, when nothing received it.

template <class M, class... Args>
constexpr void CheckPosted()
{
    static_assert(kPostable<M>, "this message is declared as sent: use Send");
    static_assert(kCarries<M, Args...>, "these arguments are not the message's payload and parameter");
}

template <class M, class... Args>
constexpr void CheckSent()
{
    static_assert(kSendable<M>, "this message is declared as posted: use Post");
    static_assert(kCarries<M, Args...>, "these arguments are not the message's payload and parameter");
}

template <class M, class... Args>
bool Post(CWinThread& worker, Args&&... args)
{
    CheckPosted<M, Args...>();
    return worker.PostThreadMessage(M::Pack(std::forward<Args>(args)...));
}

template <class M, class... Args>
bool Post(HWND window, Args&&... args)
{
    CheckPosted<M, Args...>();
    return PostMessage(window, M::Pack(std::forward<Args>(args)...));
}

template <class M, class... Args>
bool Post(const MainWindowRef& window, Args&&... args)
{
    CheckPosted<M, Args...>();
    return window.Post(M::Pack(std::forward<Args>(args)...));
}

template <class M, class... Args>
void Post(const Mailbox& mailbox, Args&&... args)
{
    CheckPosted<M, Args...>();
    mailbox(M::Pack(std::forward<Args>(args)...));
}

template <class M, class... Args>
bool Send(HWND window, Args&&... args)
{
    CheckSent<M, Args...>();
    return SendMessage(window, M::Pack(std::forward<Args>(args)...));
}

template <class M, class... Args>
bool Send(const MainWindowRef& window, Args&&... args)
{
    CheckSent<M, Args...>();
    return window.Send(M::Pack(std::forward<Args>(args)...));
}

// Posts to the main window from a worker once the window is up, waiting for
// it as WaitForMainWindow does: a worker may have something to tell before
// the window exists. False, with the payload destroyed, when the window
// closed first or the worker was asked to quit.
template <class M, class... Args>
bool PostToMainWindow(CWinThread& sender, Args&&... args)
{
    CheckPosted<M, Args...>();
    return WaitForMainWindow(sender) && g_pMainWnd.Post(M::Pack(std::forward<Args>(args)...));
}
