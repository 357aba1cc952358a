#include "main_window_harness.h"

#include "app/messages.h"
#include "framework/widgets/tab_control.h"
#include "support/qt_app.h"

#include <QItemSelectionModel>
#include <QTabBar>
#include <QTest>

void MainWindowHarness::Post(Message message)
{
    bool handled = false;
    g_pMainWnd.Post(std::move(message));
    // The window's queue is the main thread's: a marker posted behind the
    // message arrives after it has been handled.
    QTimer::singleShot(0, [&handled] { handled = true; });
    ProcessEventsUntil([&handled] { return handled; });
}

std::vector<QString> MainWindowHarness::Rows(int id) const
{
    const QAbstractItemModel& model = *List(id).model();
    std::vector<QString> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(model.index(row, 0).data().toString());
    return rows;
}

void MainWindowHarness::SelectRows(int id, const std::vector<int>& rows)
{
    QTreeView& list = List(id);
    list.selectionModel()->clearSelection();
    for (int row : rows)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void MainWindowHarness::DoubleClickBelowTheRows(int id)
{
    QWidget* viewport = List(id).viewport();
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
