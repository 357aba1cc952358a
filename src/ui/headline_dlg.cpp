#include "ui/headline_dlg.h"

#include "common/app_options.h"
#include "common/check_request.h"
#include "common/messages.h"
#include "dialog_templates.h"
#include "framework/main_window_ref.h"
#include "framework/message_box.h"
#include "framework/post.h"
#include "framework/widgets/accessible_names.h"
#include "framework/widgets/flat_list_view.h"
#include "framework/widgets/list_activation.h"
#include "framework/widgets/tab_control.h"
#include "model/link_messages.h"
#include "net/news_site.h"
#include "ui/about_dlg.h"
#include "ui/archive_search_row.h"
#include "ui/current_link_opening.h"
#include "ui/headline_notice.h"
#include "ui/login_start.h"
#include "ui/main_window_layout.h"
#include "ui/options_dlg.h"
#include "ui/program_icon.h"
#include "ui/upgrade_dlg.h"
#include "ui/window_menu.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMargins>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeView>

#include <algorithm>

namespace {

QList<QRect> AvailableScreens()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return screens;
}

}  // namespace

CHeadlineDlg::CHeadlineDlg(WorkerMailboxes workers, std::unique_ptr<SystemTray> tray, WindowStart start)
    : CDialog(HeadlineDialogTemplate()), m_hIcon(ProgramIcon()), m_workers(std::move(workers)),
      m_tray(tray ? std::move(tray) : MakeSystemTray(ThemedProgramIcon())), m_start(start)
{
    m_messages.On<msg::ShowCurrent>(&CHeadlineDlg::OnShowCurrent);
    m_messages.On<msg::RestoreCurrent>(&CHeadlineDlg::OnRestoreCurrent);
    m_messages.On<msg::CheckStatus>(&CHeadlineDlg::OnCheckStatus);
    m_messages.On<msg::MachineWoke>(&CHeadlineDlg::OnMachineWoke);
    m_messages.On<msg::NetworkChanged>(&CHeadlineDlg::OnNetworkChanged);
    m_messages.On<msg::LinksArchived>(&CHeadlineDlg::OnLinksArchived);
    m_messages.On<msg::ShowArchive>(&CHeadlineDlg::OnShowArchive);
    m_messages.On<msg::UpgradeAvailable>(&CHeadlineDlg::OnUpgradeAvailable);
    m_messages.On<msg::UpgradeDone>(&CHeadlineDlg::OnUpgradeDone);
    m_messages.On<msg::QueryEndSession>(&CHeadlineDlg::OnQueryEndSession);
    m_messages.On<msg::FileUnreadable>(&CHeadlineDlg::OnTellUser);
    m_messages.On<msg::SaveFailed>(&CHeadlineDlg::OnTellUser);
}

CHeadlineDlg::~CHeadlineDlg() = default;

void CHeadlineDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        return;
    m_BtnAbout = GetDlgItem<QPushButton>(IDC_BTN_ABOUT);
    m_BtnOptions = GetDlgItem<QPushButton>(IDC_BTN_OPTIONS);
    m_TabLists = GetDlgItem<TabControl>(IDC_TAB_LISTS);
    m_ListCurrent = GetDlgItem<QTreeView>(IDC_LIST_CURRENT);
    m_ListArchive = GetDlgItem<FlatListView>(IDC_LIST_ARCHIVE);
}

bool CHeadlineDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_pMainWnd.Set(GetSafeHwnd());
    // This desktop offers no window menu of the program's own, so the About
    // button is the about box's only entry point.
    Window()->setWindowIcon(m_hIcon);
    Window()->move(m_openedAt = ReachablePosition(QPoint(AppOptions.WindowX, AppOptions.WindowY), Window()->size(),
                                                  AvailableScreens()));

    m_currentList = std::make_unique<CurrentListView>(*m_ListCurrent, *Window(), GetSafeHwnd(), m_workers.foreground,
                                                      [this](int unseen) { m_tray->SetUnseenCount(unseen); });
    SetUpStatusLine();
    SetUpArchiveList();
    m_TabLists->InsertItem(0, QCoreApplication::translate("CHeadlineDlg", "Current Headlines"));
    m_TabLists->InsertItem(1, QCoreApplication::translate("CHeadlineDlg", "Archive"));
    m_TabLists->SwitchFromKeyboard(*Window());
    // The program's own window, not a dialog of it, for screen readers too;
    // each list is announced by its tab.
    AnnounceAsFrame(*Window());
    m_ListCurrent->setAccessibleName(QCoreApplication::translate("CHeadlineDlg", "Current Headlines"));
    m_ListArchive->setAccessibleName(QCoreApplication::translate("CHeadlineDlg", "Archive"));
    if (AppOptions.MinToTray == 1)
        m_tray->Add(TrayReceiverOfWindow());

    QObject::connect(m_TabLists->Bar(), &QTabBar::currentChanged, Window(), [this](int index) { OnTabChange(index); });
    QObject::connect(m_BtnOptions, &QPushButton::clicked, Window(), [this] { OnOptions(); });
    QObject::connect(m_BtnAbout, &QPushButton::clicked, Window(), [this] { OnAbout(); });
    InstallWindowMenu(*Window(), TrayReceiverOfWindow().command);
    return true;
}

void CHeadlineDlg::ShowAtStart()
{
    if (m_start == WindowStart::Minimized)
        m_minimizedStart = std::make_unique<MinimizedStart>(*Window(), *m_tray, AppOptions.MinToTray == 1);
    else
        CDialog::ShowAtStart();
}

// One line along the bottom edge saying what the program last did and
// will do next, also in the tray icon's tip (StatusLine).
void CHeadlineDlg::SetUpStatusLine()
{
    m_statusLine = std::make_unique<StatusLine>(*Window(), m_currentList->Rows(), *m_tray,
                                                QString::fromStdString(HostOf(FrontPageUrl())));
    // F5 checks at once, as in every program that shows what it fetched.
    auto* checkNow = new QShortcut(QKeySequence::Refresh, Window());
    QObject::connect(checkNow, &QShortcut::activated, Window(), [this] { CheckNow(); });
}

void CHeadlineDlg::CheckNow()
{
    m_statusLine->CheckRequested();
    Post<msg::CheckNow>(m_workers.background, std::make_unique<CheckRequest>());
}

void CHeadlineDlg::OnCheckStatus(std::unique_ptr<CheckOutcome> outcome)
{
    m_statusLine->Take(*outcome);
}

// The times the line shows may have passed while the machine slept.
void CHeadlineDlg::OnMachineWoke()
{
    m_statusLine->Show();
}

void CHeadlineDlg::OnNetworkChanged(NetworkReach reach)
{
    m_statusLine->NetworkChanged(reach);
}

// The Archive tab's list and search row; Ctrl+F leads to its field from
// anywhere in the window.
void CHeadlineDlg::SetUpArchiveList()
{
    m_archive = std::make_unique<ArchiveView>(*m_ListArchive, *Window(), m_workers.archive);
    auto* find = new QShortcut(QKeySequence::Find, Window());
    QObject::connect(find, &QShortcut::activated, Window(), [this] { OnFindInArchive(); });
}

void CHeadlineDlg::WindowProc(Message message)
{
    if (!m_messages.Dispatch(*this, message))
        CDialog::WindowProc(std::move(message));
}

// Size changes during creation come before the window is the main window
// and keep the template's positions. After that the controls are placed
// from the client area, which every window manager reports alike, whatever
// frame it draws around it.
void CHeadlineDlg::OnSize()
{
    if (!g_pMainWnd.IsSet())
        return;
    QStatusBar& statusBar = m_statusLine->Bar();
    ArchiveSearchRow& searchRow = m_archive->SearchRow();
    const MainWindowLayout layout =
        LayOutMainWindow(Window()->size(), statusBar.sizeHint().height(), m_TabLists->Bar()->sizeHint().height(),
                         searchRow.sizeHint().height());
    statusBar.setGeometry(layout.statusLine);
    m_TabLists->setGeometry(layout.tabs);
    m_ListCurrent->setGeometry(layout.currentList);
    searchRow.setGeometry(layout.searchRow);
    m_ListArchive->setGeometry(layout.archiveList);
    RedrawWindow();
}

void CHeadlineDlg::RedrawWindow()
{
    Window()->update();
}

void CHeadlineDlg::OnShowCurrent(std::unique_ptr<CLinkArray> links)
{
    m_currentList->Take(*links);
    // Hidden in the tray from the start, the window was never minimised.
    if ((Window()->isMinimized() || Window()->isHidden()) && AppOptions.MinToTray == 1)
        ShowHeadlineBalloon(*links);
}

// The links the last run left current, newest first: listed as they were,
// with no notice, since none of them is new.
void CHeadlineDlg::OnRestoreCurrent(std::unique_ptr<CLinkArray> links)
{
    m_currentList->Restore(std::move(*links));
    RedrawWindow();
}

void CHeadlineDlg::ShowHeadlineBalloon(const CLinkArray& links)
{
    if (links.GetSize() == 0)
        return;
    HeadlineNotice notice = MakeHeadlineNotice(links);
    notice.open = [window = GetSafeHwnd(), foreground = m_workers.foreground, first = links[0]] {
        OpenCurrentLink(first, window, foreground);
    };
    m_tray->ShowNotice(notice);
}

void CHeadlineDlg::OnLinksArchived(std::unique_ptr<CLinkArray> archived)
{
    m_currentList->Archived(*archived);
}

void CHeadlineDlg::OnShowArchive(std::unique_ptr<ArchiveSnapshot> archive)
{
    m_archive->Take(std::move(*archive));
}

void CHeadlineDlg::OnTabChange(int index)
{
    m_currentList->SetShown(index == 0);
    if (index == 0) {
        m_archive->SetShown(false);
        m_ListCurrent->show();
        RedrawWindow();
    } else if (index == 1) {
        m_ListCurrent->hide();
        m_archive->SetShown(true);
    }
}

// Ctrl+F: the Archive tab's search field, its text selected to be typed
// over.
void CHeadlineDlg::OnFindInArchive()
{
    m_TabLists->Bar()->setCurrentIndex(1);
    m_archive->FocusSearch();
}

void CHeadlineDlg::OnOptions()
{
    COptionsDlg options;
    options.DoModal();
    // The next check follows a new interval at once.
    m_statusLine->Show();
    // Switching "Minimize to tray" on during a run gives the window its way
    // back from the tray; switching it off leaves the icon until closing.
    // A window that closed meanwhile (the program's end closes the options
    // dialog, then the window) gets no icon again.
    if (AppOptions.MinToTray == 1 && IsWindow(GetSafeHwnd()))
        m_tray->Add(TrayReceiverOfWindow());
}

// The window goes to the tray only while an icon is really there to bring
// it back; elsewhere it stays minimised on the taskbar.
void CHeadlineDlg::OnMinimize()
{
    if (AppOptions.MinToTray != 1 || !m_tray->IsShown())
        return;
    QDialog* window = Window();
    QMetaObject::invokeMethod(
        window,
        [window] {
            if (window->isMinimized())
                window->hide();
        },
        Qt::QueuedConnection);
}

// A window that has closed takes nothing more: an entry chosen or an icon
// clicked just before the close arrives after it.
TrayReceiver CHeadlineDlg::TrayReceiverOfWindow()
{
    const HWND handle = GetSafeHwnd();
    return {
        .activated =
            [this, handle](TrayActivation activation) {
                if (IsWindow(handle))
                    OnTrayActivated(activation);
            },
        .command =
            [this, handle](TrayCommand command) {
                if (IsWindow(handle))
                    OnTrayCommand(command);
            },
    };
}

void CHeadlineDlg::OnTrayActivated(TrayActivation activation)
{
    if (IsRestoreGesture(m_tray->Protocol(), activation))
        RestoreWindow();
}

void CHeadlineDlg::OnTrayCommand(TrayCommand command)
{
    switch (command) {
    case TrayCommand::Show:
        RestoreWindow();
        break;
    case TrayCommand::CheckNow:
        CheckNow();
        break;
    case TrayCommand::Options:
        // A StatusNotifierItem's menu works while a dialog runs; a second
        // options dialog inside it would save over the first.
        if (const QWidget* modal = QApplication::activeModalWidget(); !modal || modal == Window())
            OnOptions();
        else
            RestoreWindow();
        break;
    case TrayCommand::Quit:
        OnCancel();
        break;
    case TrayCommand::StartAtLogin:
        SwitchStartAtLogin();
        break;
    }
}

// Shown in its former size and place, whether it was hidden in the tray or
// minimised on the taskbar, and in front of the other windows.
void CHeadlineDlg::RestoreWindow()
{
    Window()->showNormal();
    Window()->raise();
    Window()->activateWindow();
}

void CHeadlineDlg::OnAbout()
{
    CAboutDlg about;
    about.DoModal();
}

// Runs while the version check's offer stands; the background worker ends
// it when the installer has started, and then closes this window too.
void CHeadlineDlg::OnUpgradeAvailable()
{
    CUpgradeDlg upgrade(m_workers.background);
    upgrade.DoModal();
}

// Only while the window is open: a second start during the end changes
// nothing.
void CHeadlineDlg::OnSecondStart()
{
    if (IsWindow(GetSafeHwnd()))
        RestoreWindow();
}

void CHeadlineDlg::OnUpgradeDone()
{
    OnCancel();
}

// A file the program could not read and so leaves alone (the sender tells
// once per file), a file it could not write (told once per run of
// failures; the sender keeps trying), or a link the desktop could not open.
void CHeadlineDlg::OnTellUser(std::unique_ptr<StringPayload> text)
{
    AfxMessageBox(text->text);
}

// The session may end: the position is stored as closing would store it,
// and the window runs on.
void CHeadlineDlg::OnQueryEndSession()
{
    StoreWindowPosition();
}

void CHeadlineDlg::StoreWindowPosition()
{
    // A minimised window, one partly off the screen to the left or top, or
    // one whose place the window system does not tell, keeps the stored
    // position.
    if (!WindowPositionKnown())
        return;
    const QPoint topLeft = Window()->frameGeometry().topLeft();
    // A window brought onto a screen at start keeps its stored place until
    // the user moves it: the screen it stood on may come back.
    const bool movedOnlyToBeReached =
        topLeft == m_openedAt && m_openedAt != QPoint(AppOptions.WindowX, AppOptions.WindowY);
    if (!Window()->isMinimized() && !movedOnlyToBeReached && topLeft.x() >= 0 && topLeft.y() >= 0) {
        AppOptions.WindowX = topLeft.x();
        AppOptions.WindowY = topLeft.y();
    }
}

void CHeadlineDlg::OnCancel()
{
    StoreWindowPosition();
    m_tray->Remove();
    CDialog::OnCancel();
}
