#pragma once

#include "framework/message.h"
#include "model/archive_snapshot.h"
#include "ui/archive_list_model.h"

#include <optional>

class ArchiveSearchRow;
class QTreeView;
class QWidget;

// The Archive tab: every archived link, newest first, below its search row.
// The archive worker sends the whole archive each time the tab is picked,
// and the tab lets go of it when another is; a double-click, Enter or the
// row menu's "Open" asks it to open a row's link, and the row menu's
// "Export Archive…" writes the rows shown to a file.
class ArchiveView {
public:
    // `list` is the window's; the search row is made in `window`, and the
    // archive worker is reached through `archive`.
    ArchiveView(QTreeView& list, QWidget& window, Mailbox archive);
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

private:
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

    QTreeView& m_list;
    Mailbox m_archive;
    ArchiveListModel m_rows;
    bool m_shown = false;
    ArchiveSearchRow* m_search;
    // While an export reads the rows, an archive that arrives waits here.
    bool m_exporting = false;
    std::optional<ArchiveSnapshot> m_arrivedWhileExporting;
};
