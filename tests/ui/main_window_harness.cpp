/*
 * Runs the real main window modally inside a test and drives it from its own event loop. Run hands
 * the window mailboxes and a tray that record into this object, then queues the steps one by one
 * on zero timers. The remaining methods are mostly called from within those steps, since the
 * window exists only during Run. Activate, Choose and SecondStart finish with Settle, so their
 * queued effects are handled before the step continues.
 */
#include "main_window_harness.h"

#include "common/messages.h"
#include "framework/widgets/tab_control.h"
#include "support/qt_app.h"

#include <QItemSelectionModel>
#include <QTabBar>
#include <QTest>

#include <stdexcept>

std::size_t MainWindowHarness::Run(std::vector<Step> steps)
{
    WorkerMailboxes mailboxes{
        .foreground = [this](Message message) { toForeground.push_back(std::move(message)); },
        .archive = [this](Message message) { toArchive.push_back(std::move(message)); },
        .background = [this](Message message) { toBackground.push_back(std::move(message)); },
    };
    // The tray object belongs to the window but writes to the harness's record, which outlives it,
    // so tests can still read the record after Run.
    CHeadlineDlg window(std::move(mailboxes), std::make_unique<RecordingTray>(tray), start);
    m_window = &window;
    // Steps still queued when the loop ends go with this object.
    QObject stepContext;
    std::size_t ran = 0;
    // Captures itself and the locals by reference, which holds because DoModal below keeps this
    // frame alive until the loop has ended.
    std::function<void()> next = [&] {
        if (ran < steps.size()) {
            // Counted before it is called, so a step that ends the loop is included in the result.
            steps[ran++](*this);
            QTimer::singleShot(0, &stepContext, next);
        } else {
            g_pMainWnd.Post(Message(WM_CLOSE));
        }
    };
    QTimer::singleShot(0, &stepContext, next);
    window.DoModal();
    m_window = nullptr;
    return ran;
}

void MainWindowHarness::Activate(TrayActivation activation)
{
    // The receiver stays empty until the window adds its icon, so a gesture without an icon
    // throws.
    if (!tray.receiver.activated)
        throw std::logic_error("the window added no tray icon");
    tray.receiver.activated(activation);
    Settle();
}

void MainWindowHarness::Choose(TrayCommand command)
{
    if (!tray.receiver.command)
        throw std::logic_error("the window added no tray icon");
    tray.receiver.command(command);
    Settle();
}

void MainWindowHarness::SecondStart()
{
    // Outside Run there is no window to tell, and the call only settles the queue.
    if (m_window)
        m_window->OnSecondStart();
    Settle();
}

// The window's queue is the main thread's: a marker queued behind whatever
// is waiting now arrives once all of it has been handled.
void MainWindowHarness::Settle()
{
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    ProcessEventsUntil([&reached] { return reached; });
}

QString InsideIsolation(const QString& shown)
{
    const QChar first = QChar(0x2068);
    const QChar pop = QChar(0x2069);
    // Marked, so that no expected text equals it.
    if (!shown.startsWith(first) || !shown.endsWith(pop))
        return QStringLiteral("[not isolated] ") + shown;
    // Drops one character at each end: "First" in its isolation has 7 characters, and mid(1, 5)
    // gives back the 5 inside.
    return shown.mid(1, shown.size() - 2);
}

std::vector<QString> MainWindowHarness::Rows(int id) const
{
    const QAbstractItemModel& model = *List<QAbstractItemView>(id).model();
    std::vector<QString> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(InsideIsolation(model.index(row, 0).data().toString()));
    return rows;
}

void MainWindowHarness::SelectRows(int id, const std::vector<int>& rows)
{
    QAbstractItemView& list = List<QAbstractItemView>(id);
    // The selection below is additive, so rows left from an earlier call would otherwise stay
    // selected.
    list.selectionModel()->clearSelection();
    for (int row : rows)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void MainWindowHarness::DoubleClickBelowTheRows(int id)
{
    QWidget* viewport = List<QAbstractItemView>(id).viewport();
    // Two pixels above the bottom edge, which is free area only while the rows do not fill the
    // list.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() / 2, viewport->height() - 2));
}

void MainWindowHarness::SelectTab(int index)
{
    Window().findChild<TabControl*>()->Bar()->setCurrentIndex(index);
}

LinkItem NewLink(std::string url, std::string headline, std::int32_t state)
{
    LinkItem link;
    link.url = std::move(url);
    link.headline = std::move(headline);
    link.isNew = 1;
    link.state = state;
    link.firstSeen = 1'700'000'000;
    return link;
}

std::unique_ptr<CLinkArray> Links(std::vector<LinkItem> items)
{
    auto links = std::make_unique<CLinkArray>();
    for (const LinkItem& item : items)
        links->Add(item);
    return links;
}

std::unique_ptr<ArchiveSnapshot> ArchiveOf(std::unique_ptr<CLinkArray> links)
{
    // The items are copied into the snapshot before the array is destroyed on return.
    return std::make_unique<ArchiveSnapshot>(std::vector<LinkItem>(links->begin(), links->end()));
}
