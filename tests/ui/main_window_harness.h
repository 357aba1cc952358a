#pragma once

#include "common/app_options.h"
#include "framework/main_window_ref.h"
#include "framework/post.h"
#include "framework/shell_open.h"
#include "framework/widgets/flat_list_view.h"
#include "model/link_array.h"
#include "model/link_messages.h"
#include "ui/headline_dlg.h"
#include "ui/headline_notice.h"
#include "ui/minimized_start.h"
#include "ui/system_tray.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the window asked of its tray icon.
struct TrayRecord {
    int adds = 0;
    int removes = 0;
    bool shown = false;
    // Whether an added icon really shows, as on a desktop with a tray.
    bool desktopHasTray = true;
    TrayProtocol protocol = TrayProtocol::XEmbed;
    std::vector<HeadlineNotice> balloons;
    std::vector<std::string> statuses;
    std::vector<int> unseenCounts;
    // Where the window asked the icon's events to go, when it last added it.
    TrayReceiver receiver;
};

class RecordingTray : public SystemTray {
public:
    explicit RecordingTray(TrayRecord& record) : m_record(record) {}
    void Add(TrayReceiver receiver) override
    {
        ++m_record.adds;
        m_record.receiver = std::move(receiver);
        m_record.shown = m_record.desktopHasTray;
    }
    void Remove() override
    {
        ++m_record.removes;
        m_record.shown = false;
    }
    bool IsShown() const override { return m_record.shown; }
    TrayProtocol Protocol() const override { return m_record.protocol; }
    void SetStatus(const std::string& status) override { m_record.statuses.push_back(status); }
    void SetUnseenCount(int count) override { m_record.unseenCounts.push_back(count); }
    void ShowNotice(const HeadlineNotice& notice) override { m_record.balloons.push_back(notice); }

private:
    TrayRecord& m_record;
};

// The main window with its workers' mailboxes, its tray and the desktop's
// "open" all recorded instead of reaching anything outside the test.
// A headline as a list, a tooltip or a notice shows it, without the bidi
// isolation around it; a text without one comes back marked "[not isolated]".
QString InsideIsolation(const QString& shown);

class MainWindowHarness {
public:
    MainWindowHarness()
        : m_previousOpen(SetOpenHandler([this](const std::string& address) {
              opened.push_back(address);
              return openSucceeds;
          }))
    {
        g_pMainWnd.Reset();
    }
    ~MainWindowHarness()
    {
        SetOpenHandler(m_previousOpen);
        g_pMainWnd.Reset();
    }
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    using Step = std::function<void(MainWindowHarness&)>;

    // Runs the window. Each step runs from the window's own loop once the
    // one before has returned to it; then the harness closes the window.
    // Returns how many steps ran before the loop ended.
    std::size_t Run(std::vector<Step> steps);
    std::size_t Run(Step step) { return Run(std::vector<Step>{std::move(step)}); }

    QDialog& Window() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowTitle() == "TidewickReporter")
                return static_cast<QDialog&>(*widget);
        }
        throw std::logic_error("the main window is not up");
    }
    // A list of the window, as the view it is: the current list is a tree,
    // the Archive list (1019) a FlatListView.
    template <class View = QTreeView>
    View& List(int id) const
    {
        auto* list = Window().findChild<View*>(QStringLiteral("control%1").arg(id));
        if (!list)
            throw std::logic_error("no such list of that kind");
        return *list;
    }
    FlatListView& ArchiveList() const { return List<FlatListView>(1019); }

    // Posts to the window as a worker does and lets the window handle it.
    template <class M, class... Args>
    void Post(Args&&... args)
    {
        ::Post<M>(g_pMainWnd, std::forward<Args>(args)...);
        Settle();
    }
    // A gesture over the tray icon or a click on a notice, and an entry of
    // the tray icon's menu, as the tray hands them to the window; then lets
    // the window handle what they set off.
    void Activate(TrayActivation activation);
    void Choose(TrayCommand command);
    // A second start of the program, as it reaches this one.
    void SecondStart();
    // Handles what is already queued, such as the layouts and repaints an
    // earlier step asked for.
    void Settle();
    // The rows of a list, top to bottom, as shown inside the bidi isolation
    // that every row has (InsideIsolation).
    std::vector<QString> Rows(int id) const;
    void SelectRows(int id, const std::vector<int>& rows);
    void DoubleClickBelowTheRows(int id);
    void SelectTab(int index);

    TrayRecord tray;
    // How the window starts, as the program's arguments ask.
    WindowStart start = WindowStart::Shown;
    std::vector<Message> toForeground;
    std::vector<Message> toArchive;
    std::vector<Message> toBackground;
    std::vector<std::string> opened;
    // What the desktop's opener answers.
    bool openSucceeds = true;

private:
    OpenHandler m_previousOpen;
    // The window while Run runs it.
    CHeadlineDlg* m_window = nullptr;
};

LinkItem NewLink(std::string url, std::string headline, std::int32_t state = LINK_CURRENT);
std::unique_ptr<CLinkArray> Links(std::vector<LinkItem> items);
// An archive held in memory, as msg::ShowArchive carries it.
std::unique_ptr<ArchiveSnapshot> ArchiveOf(std::unique_ptr<CLinkArray> links);
