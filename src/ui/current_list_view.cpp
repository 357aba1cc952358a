#include "ui/current_list_view.h"

#include "framework/widgets/cut_row_tooltips.h"
#include "framework/widgets/list_activation.h"
#include "model/headline_text.h"
#include "ui/current_link_opening.h"
#include "ui/row_menu.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_set>

namespace {

// A link as Archived matches it: url and headline, byte for byte.
struct LinkKey {
    const std::string& url;
    const std::string& headline;
    bool operator==(const LinkKey& other) const { return url == other.url && headline == other.headline; }
};

struct LinkKeyHash {
    std::size_t operator()(const LinkKey& key) const
    {
        const std::size_t urlHash = std::hash<std::string>{}(key.url);
        return urlHash
               ^ (std::hash<std::string>{}(key.headline) + 0x9e3779b97f4a7c15ULL + (urlHash << 6) + (urlHash >> 2));
    }
};

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CurrentListView::CurrentListView(QTreeView& list, QWidget& window, HWND handle, Mailbox foreground,
                                 UnseenChanged unseenChanged)
    : m_list(list), m_window(handle), m_foreground(std::move(foreground)), m_unseenChanged(std::move(unseenChanged)),
      m_rows(QCoreApplication::translate("CurrentListView", "Current Links")), m_seen(window, [this] {
          m_rows.MarkAllSeen();
          TellUnseen();
      })
{
    // One column headed by the model, always as wide as the list.
    m_list.setModel(&m_rows);
    m_list.header()->setStretchLastSection(true);
    m_list.header()->setSectionsClickable(false);
    m_list.header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    InstallListActivation(m_list, [this] { OpenSelected(); });
    InstallCutRowTooltips(m_list, [this](const QModelIndex& index) {
        return index.data().toString() + u'\n' + FromUtf8(m_rows.Address(index.row()));
    });
    RowMenu::InstallOn(m_list, {.open =
                                    [this](int row) {
                                        if (const LinkItem* link = LinkOfRow(row))
                                            Open(*link);
                                    },
                                .rowAt =
                                    [this](int row) {
                                        return CopiedRow{ReadableHeadline(m_rows.Text(row)), m_rows.Address(row)};
                                    }});
}

void CurrentListView::Take(const CLinkArray& links)
{
    // New rows go above all older ones, in arrival order; the user sees
    // them arrive only while looking at the list. A link the archive took
    // in the pass that announced it (aged at once, or gone from a page
    // fetched before that pass) was told of by the message ahead of this
    // one, before it had a row: it gets none.
    const bool seen = m_seen.Watched();
    std::deque<HeadlineListModel::Row> newRows;
    for (LinkItem link : links) {
        if (link.state == LINK_ARCHIVED)
            continue;
        if (link.isNew == 1)
            newRows.push_back({link.headline, link.url, !seen});
        // Listed here and now, not again.
        link.isNew = 0;
        m_links.Add(link);
    }
    m_rows.InsertAtTop(std::move(newRows));
    TellUnseen();
}

void CurrentListView::Restore(CLinkArray links)
{
    std::deque<HeadlineListModel::Row> rows;
    for (LinkItem& link : links) {
        // Listed here and now, not again by the next refresh.
        link.isNew = 0;
        m_links.Add(link);
        rows.push_back({link.headline, link.url, false});
    }
    m_rows.InsertAtTop(std::move(rows));
}

void CurrentListView::Archived(const CLinkArray& archived)
{
    std::unordered_set<LinkKey, LinkKeyHash> gone;
    for (const LinkItem& link : archived)
        gone.insert(LinkKey{link.url, link.headline});
    // Rows follow links: each listed link takes its own row with it, and a
    // link never listed takes none.
    CLinkArray kept;
    for (const LinkItem& link : m_links) {
        if (gone.contains(LinkKey{link.url, link.headline}))
            m_rows.RemoveFirst(link.headline, link.url);
        else
            kept.Add(link);
    }
    m_links = std::move(kept);
    TellUnseen();
}

void CurrentListView::SetShown(bool shown)
{
    m_seen.SetCurrentTabShown(shown);
}

void CurrentListView::OpenSelected() const
{
    if (const LinkItem* link = LinkOfRow(FirstSelectedRow(m_list)))
        Open(*link);
}

// Every row comes from a link; a row without one opens nothing.
const LinkItem* CurrentListView::LinkOfRow(int row) const
{
    if (row < 0 || row >= m_rows.rowCount())
        return nullptr;
    const std::string& headline = m_rows.Text(row);
    const auto link =
        std::find_if(m_links.begin(), m_links.end(), [&](const LinkItem& item) { return item.headline == headline; });
    return link == m_links.end() ? nullptr : &*link;
}

void CurrentListView::Open(const LinkItem& link) const
{
    OpenCurrentLink(link, m_window, m_foreground);
}

void CurrentListView::TellUnseen()
{
    if (m_rows.UnseenCount() == m_toldUnseen)
        return;
    m_toldUnseen = m_rows.UnseenCount();
    m_unseenChanged(m_toldUnseen);
}
