#pragma once

#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "model/archive_search.h"

#include <memory>

// Runs the Archive tab's long searches and sorts, so that typing and
// clicking never wait for one: each goes back to the window that asked,
// unless a later keystroke, click or archive has typed it over, in which
// case it stops where it is.
class CArchiveSearchThread : public CWinThread {
public:
    CArchiveSearchThread();

protected:
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void OnSearchArchive(std::unique_ptr<ArchiveSearch> search);

    MessageMap<CArchiveSearchThread> m_messages;
};
