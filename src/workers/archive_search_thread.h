#pragma once

#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "model/archive_search.h"

#include <memory>

// Runs the Archive tab's long searches, so that typing never waits for
// one: each goes back to the window that asked, unless a later keystroke
// has typed it over, in which case it stops where it is.
class CArchiveSearchThread : public CWinThread {
public:
    CArchiveSearchThread();

protected:
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void OnSearchArchive(std::unique_ptr<ArchiveSearch> search);

    MessageMap<CArchiveSearchThread> m_messages;
};
