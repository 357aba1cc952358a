#pragma once

#include "framework/clock.h"
#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "model/link_tracker.h"

#include <memory>
#include <string>

// Keeps the current links; no other thread touches them. Its loop starts
// only once the main window exists, so the links of a first download wait
// in its queue until there is a window to show them. Between messages it
// runs one housekeeping pass, then pauses for a second.
class CForegroundThread : public CWinThread {
public:
    // The news site's root and the system clock.
    CForegroundThread();
    // `siteBase` makes relative addresses absolute; `clock` dates new links.
    CForegroundThread(std::string siteBase, Clock clock);

protected:
    // Waits for the main window; false (the thread ends) when the window
    // closed before it ever came up or the program is shutting down.
    bool InitInstance() override;
    bool OnIdle() override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void OnPageLinks(std::unique_ptr<CLinkArray> page);
    void OnLinksOpened(std::unique_ptr<CLinkArray> opened);

    LinkTracker m_tracker;
    MessageMap<CForegroundThread> m_messages;
};
