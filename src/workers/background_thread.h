#pragma once

#include "framework/message_map.h"
#include "framework/win_thread.h"

// Does all network access of the program.
class CBackgroundThread : public CWinThread {
public:
    CBackgroundThread() = default;

protected:
    bool OnIdle(long count) override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    MessageMap<CBackgroundThread> m_messages;
};
