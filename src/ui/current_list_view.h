#pragma once

#include "framework/message.h"
#include "framework/window_registry.h"
#include "model/link_array.h"
#include "ui/headline_list_model.h"
#include "ui/seen_watch.h"

#include <functional>

class QTreeView;
class QWidget;

// The Current Headlines list: the links the foreground worker tracks, the
// newest batch on top. A headline that arrives while the user is not
// looking (SeenWatch) stays unseen until they have looked; a double-click,
// Enter or the row menu's "Open" opens a row's link.
class CurrentListView {
public:
    using UnseenChanged = std::function<void(int unseen)>;

    // `list` is the window's; links open with `window` told of failures and
    // `foreground` of links to archive on opening.
    CurrentListView(QTreeView& list, QWidget& window, HWND handle, Mailbox foreground, UnseenChanged unseenChanged);
    CurrentListView(const CurrentListView&) = delete;
    CurrentListView& operator=(const CurrentListView&) = delete;

    const HeadlineListModel& Rows() const { return m_rows; }
    // The links behind the rows, one for each.
    const CLinkArray& Links() const { return m_links; }

    // A batch of the foreground worker's: its links' new rows go on top;
    // a link already archived gets none.
    void Take(const CLinkArray& links);
    // The links the last run left current, newest first: listed as they
    // were, none of them new.
    void Restore(CLinkArray links);
    // Links the archive took: their rows go.
    void Archived(const CLinkArray& archived);
    // Whether the Current Headlines tab shows: the user sees rows only then.
    void SetShown(bool shown);
    // Opens `link` as a double-click on its row would.
    void Open(const LinkItem& link) const;

private:
    void OpenSelected() const;
    const LinkItem* LinkOfRow(int row) const;
    void TellUnseen();

    QTreeView& m_list;
    HWND m_window;
    Mailbox m_foreground;
    UnseenChanged m_unseenChanged;
    CLinkArray m_links;
    HeadlineListModel m_rows;
    SeenWatch m_seen;
    int m_toldUnseen = 0;
};
