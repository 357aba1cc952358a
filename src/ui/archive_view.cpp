#include "ui/archive_view.h"

#include "common/messages.h"
#include "framework/post.h"
#include "framework/widgets/cut_row_tooltips.h"
#include "framework/widgets/flat_list_view.h"
#include "framework/widgets/list_activation.h"
#include "model/link_messages.h"
#include "ui/archive_export_run.h"
#include "ui/archive_search_row.h"
#include "ui/export_choice.h"
#include "ui/row_menu.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace {

// The First seen column fits the locale's short date and time of a day and
// hour with two digits each, or its heading if that is wider.
int FirstSeenWidth(const FlatListView& list)
{
    const QString widest = QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(22, 58)), QLocale::ShortFormat);
    const int textMargins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    const int gap = 2 * list.fontMetrics().averageCharWidth();
    return std::max(list.header()->sectionSizeHint(ArchiveListModel::FirstSeenColumn),
                    list.fontMetrics().horizontalAdvance(widest) + textMargins + gap);
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ArchiveView::ArchiveView(FlatListView& list, QWidget& window, Mailbox archive)
    : m_list(list), m_archive(std::move(archive)), m_search(&ArchiveSearchRow::AddTo(window))
{
    SetUpList();
    m_search->hide();
    // Tab leads from the field to the list.
    QWidget::setTabOrder(&m_search->Field(), &m_list);
    QObject::connect(&m_search->Field(), &QLineEdit::textChanged, &m_list, [this] { OnSearch(); });
    InstallListActivation(m_list, [this] { OpenSelected(); });
    m_messages.On<msg::ArchiveFound>(&ArchiveView::OnArchiveFound);
    m_rows.SearchElsewhereWith([this](std::unique_ptr<ArchiveSearch> search) {
        search->replyTo = m_endpoint.Handle();
        if (!m_searcher)
            m_searcher = AfxBeginThread<CArchiveSearchThread>();
        Post<msg::SearchArchive>(*m_searcher.get(), std::move(search));
    });
    // Told while the list paints, perhaps: the reload waits for the loop.
    m_rows.WhenArchiveLost([this] {
        QMetaObject::invokeMethod(
            &m_list,
            [this] {
                if (m_shown && !m_exporting)
                    Reload();
            },
            Qt::QueuedConnection);
    });
}

// Like an archive, a result waits for an export that reads the rows.
void ArchiveView::OnArchiveFound(std::unique_ptr<ArchiveSearchResult> found)
{
    if (m_exporting) {
        m_foundWhileExporting = std::move(*found);
        return;
    }
    m_rows.TakeFound(std::move(*found));
    ShowCount();
}

// The headline takes the width that the date and time leave. A click on a
// column's heading sorts by it, a second click the other way round; the
// archive's own order, newest first, shows no sort indicator.
void ArchiveView::SetUpList()
{
    m_list.setModel(&m_rows);
    QHeaderView& header = *m_list.header();
    header.setSortIndicator(-1, Qt::DescendingOrder);
    header.setSortIndicatorShown(true);
    m_list.setSortingEnabled(true);
    header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header.setStretchLastSection(false);
    header.setSectionResizeMode(ArchiveListModel::HeadlineColumn, QHeaderView::Stretch);
    header.setSectionResizeMode(ArchiveListModel::FirstSeenColumn, QHeaderView::Fixed);
    header.resizeSection(ArchiveListModel::FirstSeenColumn, FirstSeenWidth(m_list));
    SetUpRowMenu();
    // A headline cut to its column shows whole, with its address.
    InstallCutRowTooltips(m_list, [this](const QModelIndex& index) {
        const std::string_view address = m_rows.RowAt(index.row()).address;
        const QString headline = index.siblingAtColumn(ArchiveListModel::HeadlineColumn).data().toString();
        return address.empty() ? headline : headline + u'\n' + FromUtf8(address);
    });
}

// "Open", "Copy Link", "Copy Headline", and below them the list's own
// "Export Archive…".
void ArchiveView::SetUpRowMenu()
{
    RowMenu& menu = RowMenu::InstallOn(
        m_list, {.open = [this](int row) { Open(row); },
                 .rowAt =
                     [this](int row) {
                         const ArchiveListModel::Row shown = m_rows.RowAt(row);
                         return CopiedRow{std::string(shown.headlineAsRead), std::string(shown.address)};
                     }});
    menu.Menu().addSeparator();
    QAction* exportRows = menu.Menu().addAction(QCoreApplication::translate("ArchiveView", "Export Archive…"));
    QObject::connect(exportRows, &QAction::triggered, &m_list, [this] { Export(); });
    // Until the archive has come there is nothing to export.
    QObject::connect(&menu.Menu(), &QMenu::aboutToShow, exportRows,
                     [this, exportRows] { exportRows->setEnabled(!m_rows.IsLoading()); });
}

void ArchiveView::SetShown(bool shown)
{
    m_shown = shown;
    if (!shown) {
        m_list.hide();
        m_search->hide();
        m_rows.ShowLoading();
        return;
    }
    m_search->show();
    m_list.show();
    Reload();
}

void ArchiveView::Reload()
{
    m_rows.ShowLoading();
    ShowCount();
    m_list.repaint();
    Post<msg::GetArchive>(m_archive);
}

void ArchiveView::Take(ArchiveSnapshot archive)
{
    if (m_exporting) {
        m_arrivedWhileExporting = std::move(archive);
        return;
    }
    // Shown newest first: the link appended to the archive last is the top
    // row.
    m_rows.Replace(std::move(archive));
    ShowCount();
}

void ArchiveView::FocusSearch()
{
    m_search->Field().setFocus(Qt::ShortcutFocusReason);
    m_search->Field().selectAll();
}

void ArchiveView::ShowCount()
{
    if (m_rows.IsLoading())
        m_search->ClearCount();
    else
        m_search->ShowCount(m_rows.rowCount(), m_rows.LinkCount());
}

void ArchiveView::OnSearch()
{
    const QString text = m_search->Field().text();
    m_rows.Search(text);
    // An emptied field shows the archive as it first showed, newest first.
    if (text.isEmpty())
        m_list.header()->setSortIndicator(-1, Qt::DescendingOrder);
    ShowCount();
}

void ArchiveView::OpenSelected() const
{
    if (const int row = FirstSelectedRow(m_list); row >= 0)
        Open(row);
}

// The archive worker opens the oldest link with the row's headline.
void ArchiveView::Open(int row) const
{
    Post<msg::OpenArchived>(m_archive, std::make_unique<StringPayload>(std::string(m_rows.RowAt(row).headline)));
}

// The rows shown, with the search and the sort in force, read through the
// model as the list shows them.
void ArchiveView::Export()
{
    const std::optional<ExportChoice> choice = ChooseExportFile(*m_list.window());
    if (!choice)
        return;
    m_exporting = true;
    auto reader = std::make_shared<ArchiveListModel::RowReader>(m_rows);
    RunArchiveExport(*m_list.window(), *choice, static_cast<std::size_t>(m_rows.rowCount()), [reader](std::size_t row) {
        const ArchiveListModel::Row shown = reader->At(static_cast<int>(row));
        return ExportRow{shown.headlineAsRead, shown.address, shown.firstSeen};
    });
    m_exporting = false;
    if (m_foundWhileExporting) {
        ArchiveSearchResult found = std::move(*m_foundWhileExporting);
        m_foundWhileExporting.reset();
        OnArchiveFound(std::make_unique<ArchiveSearchResult>(std::move(found)));
    }
    if (m_arrivedWhileExporting) {
        ArchiveSnapshot arrived = std::move(*m_arrivedWhileExporting);
        m_arrivedWhileExporting.reset();
        Take(std::move(arrived));
    }
}
