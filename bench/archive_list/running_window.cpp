/*
 * Runs the main window in its modal loop and lets a caller drive it from inside. Run queues the
 * caller's work and then enters DoModal, whose loop starts it. Each Post settles before returning,
 * so the work can look at the result straight away. Requests to the archive worker end up in the
 * RunningWindow that the work is given.
 */
#include "running_window.h"

#include "app/app_options.h"
#include "app/messages.h"
#include "framework/main_window_ref.h"
#include "framework/widgets/tab_control.h"
#include "ui/headline_dlg.h"
#include "ui/system_tray.h"

#include <QApplication>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>

#include <stdexcept>

namespace {

class NoTray : public SystemTray {
public:
    void Add(HWND) override {}
    void Remove() override {}
    bool IsShown() const override { return false; }
    void ShowBalloon(const std::string&, const std::string&, int) override {}
};

}  // namespace

void RunningWindow::Run(const std::function<void(RunningWindow&)>& work)
{
    AppOptions.SetDefaults();
    // This global outlives a run, so it is reset before the window is built and again after the
    // loop has ended.
    g_pMainWnd.Reset();
    RunningWindow running;
    WorkerMailboxes mailboxes{
        .foreground = [](Message) {},
        .archive =
            [&running](Message message) {
                ++running.archiveRequests;
                running.lastArchiveRequest = std::move(message);
            },
    };
    CHeadlineDlg window(std::move(mailboxes), std::make_unique<NoTray>());
    // Owns the queued start, so that it goes with the window if never run.
    QObject context;
    // Fires only once DoModal turns the event loop. Capturing by reference holds because DoModal
    // returns before these locals go.
    QTimer::singleShot(0, &context, [&] {
        running.Settle();
        work(running);
        g_pMainWnd.Post(Message(WM_CLOSE));
    });
    window.DoModal();
    g_pMainWnd.Reset();
}

QWidget& RunningWindow::Window() const
{
    // Goes by the window title, which therefore has to match the one the window sets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == "TidewickReporter")
            return *widget;
    }
    throw std::logic_error("the main window is not up");
}

QTreeView& RunningWindow::ArchiveList() const
{
    return *Window().findChild<QTreeView*>(QStringLiteral("control1019"));
}

void RunningWindow::SelectTab(int index)
{
    Window().findChild<TabControl*>()->Bar()->setCurrentIndex(index);
}

void RunningWindow::Post(Message message)
{
    g_pMainWnd.Post(std::move(message));
    Settle();
}

// The window's queue is the main thread's: a marker posted behind whatever
// is queued now arrives once all of it has been handled.
void RunningWindow::Settle()
{
    bool reached = false;
    QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
    while (!reached)
        QCoreApplication::processEvents();
}
