#pragma once

#include "framework/clock.h"
#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "model/link_tracker.h"

#include <memory>
#include <string>

// Keeps the current links; no other thread touches them. It starts with the
// links kept from the last run and lists them in the window as soon as the
// window exists; its loop starts only then, so the links of a first download
// wait in its queue until there is a window to show them. Between messages
// it runs one housekeeping pass, then pauses for a second. After every pass
// that changed the list, and at its end, it hands a copy of the list to the
// archive worker, which keeps it in its file behind the batches handed over
// before it.
class CForegroundThread : public CWinThread {
public:
    // The news site's root, the system clock, and the links kept from the
    // last run.
    explicit CForegroundThread(CLinkArray kept = {});
    // `siteBase` makes relative addresses absolute; `clock` dates new links.
    CForegroundThread(std::string siteBase, Clock clock, CLinkArray kept = {});

protected:
    // Waits for the main window, then lists the kept links there; false (the
    // thread ends) when the window closed before it ever came up or the
    // program is shutting down.
    bool InitInstance() override;
    bool OnIdle() override;
    int ExitInstance() override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void OnPageLinks(std::unique_ptr<CLinkArray> page);
    void OnLinksOpened(std::unique_ptr<CLinkArray> opened);
    // Hands a copy of the list to the archive worker when it changed.
    void KeepIfChanged();

    LinkTracker m_tracker;
    CLinkArray m_restoredRows;
    MessageMap<CForegroundThread> m_messages;
};
