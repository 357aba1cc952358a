#pragma once

#include "framework/message.h"
#include "framework/message_map.h"
#include "framework/thread_handle.h"
#include "framework/window_registry.h"
#include "model/archive_search.h"
#include "model/archive_snapshot.h"
#include "ui/archive_list_model.h"
#include "workers/archive_search_thread.h"

#include <memory>
#include <optional>

class ArchiveSearchRow;
class FlatListView;
class QWidget;

// The Archive tab: every archived link, newest first, below its search row.
// The archive worker sends the whole archive each time the tab is picked,
// and the tab lets go of it when another is; a double-click, Enter or the
// row menu's "Open" asks it to open a row's link, and the row menu's
// "Export Archive…" writes the rows shown to a file. A search of many links
// runs on a worker of its own, whose result comes back to this view's own
// window handle; typing goes on meanwhile.
class ArchiveView : public MessageReceiver {
public:
    // `list` is the window's; the search row is made in `window`, and the
    // archive worker is reached through `archive`.
    ArchiveView(FlatListView& list, QWidget& window, Mailbox archive);
    ArchiveView(const ArchiveView&) = delete;
    ArchiveView& operator=(const ArchiveView&) = delete;

    // For the window's layout, which places it above the list.
    ArchiveSearchRow& SearchRow() const { return *m_search; }
    // The tab shows, and asks for the archive afresh, or hides and lets go
    // of it.
    void SetShown(bool shown);
    // The whole archive, oldest link first, as the archive worker sent it.
    void Take(ArchiveSnapshot archive);
    // The search field, its text selected to be typed over.
    void FocusSearch();

    void WindowProc(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void OnArchiveFound(std::unique_ptr<ArchiveSearchResult> found);
    void SetUpList();
    void SetUpRowMenu();
    void ShowCount();
    // Shows "Loading Archive..." and asks the archive worker for the
    // archive.
    void Reload();
    void OnSearch();
    void OpenSelected() const;
    void Open(int row) const;
    void Export();

    FlatListView& m_list;
    Mailbox m_archive;
    ArchiveListModel m_rows;
    bool m_shown = false;
    ArchiveSearchRow* m_search;
    // While an export reads the rows, an archive that arrives waits here.
    bool m_exporting = false;
    std::optional<ArchiveSnapshot> m_arrivedWhileExporting;
    std::optional<ArchiveSearchResult> m_foundWhileExporting;
    MessageMap<ArchiveView> m_messages;
    WindowEndpoint m_endpoint{*this};
    // Started by the first long search; last, so that it has ended before
    // anything it reports to goes.
    ThreadHandle<CArchiveSearchThread> m_searcher;
};
