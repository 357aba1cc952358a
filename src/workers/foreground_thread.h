#pragma once

#include "framework/message_map.h"
#include "framework/win_thread.h"

// Keeps the current links; no other thread touches them. Its loop starts
// only once the main window exists, so the links of a first download wait
// in its queue until there is a window to show them.
class CForegroundThread : public CWinThread {
public:
    CForegroundThread() = default;

protected:
    // Waits for the main window; false (the thread ends) when the window
    // closed before it ever came up or the program is shutting down.
    bool InitInstance() override;
    bool OnIdle(long count) override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    MessageMap<CForegroundThread> m_messages;
};
