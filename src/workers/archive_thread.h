#pragma once

#include "framework/message_map.h"
#include "framework/win_thread.h"

// Keeps the archive; no other thread touches it. It has no idle work of
// its own and waits for messages.
class CArchiveThread : public CWinThread {
public:
    CArchiveThread() = default;

protected:
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    MessageMap<CArchiveThread> m_messages;
};
