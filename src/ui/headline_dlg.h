#pragma once

#include "common/check_outcome.h"
#include "common/messages.h"
#include "framework/message_map.h"
#include "framework/widgets/dialog.h"
#include "model/link_array.h"
#include "ui/archive_view.h"
#include "ui/current_list_view.h"
#include "ui/minimized_start.h"
#include "ui/status_line.h"
#include "ui/system_tray.h"
#include "ui/worker_mailboxes.h"

#include <QIcon>
#include <QPoint>

#include <memory>

class QPushButton;
class FlatListView;
class QTreeView;
class TabControl;

// The program's only top-level window: the current headlines and the
// archive on two tabs. Its life is the program's: the workers reach it
// through g_pMainWnd from its second initialisation step on, and it learns
// about links only from their messages.
class CHeadlineDlg : public CDialog {
public:
    explicit CHeadlineDlg(WorkerMailboxes workers = WorkerMailboxes::Running(),
                          std::unique_ptr<SystemTray> tray = nullptr, WindowStart start = WindowStart::Shown);
    ~CHeadlineDlg() override;

    // Closing by the close box, Escape, a termination signal or a finished
    // upgrade: remembers where the window stood, removes the tray icon and
    // ends the modal loop.
    void OnCancel() override;
    // A second start of the program asks this one to come forward instead.
    void OnSecondStart();

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void ShowAtStart() override;
    void WindowProc(Message message) override;
    void OnSize() override;
    void OnMinimize() override;

private:
    void SetUpStatusLine();
    void CheckNow();
    void SetUpArchiveList();
    void ShowHeadlineBalloon(const CLinkArray& links);
    void RestoreWindow();
    void RedrawWindow();
    void StoreWindowPosition();

    void OnShowCurrent(std::unique_ptr<CLinkArray> links);
    void OnRestoreCurrent(std::unique_ptr<CLinkArray> links);
    void OnCheckStatus(std::unique_ptr<CheckOutcome> outcome);
    void OnMachineWoke();
    void OnNetworkChanged(NetworkReach reach);
    void OnLinksArchived(std::unique_ptr<CLinkArray> archived);
    void OnShowArchive(std::unique_ptr<ArchiveSnapshot> archive);
    // Where the tray icon's and the window menu's events go while the
    // window is open.
    TrayReceiver TrayReceiverOfWindow();
    void OnTrayActivated(TrayActivation activation);
    void OnTrayCommand(TrayCommand command);
    void OnUpgradeAvailable();
    void OnUpgradeDone();
    void OnQueryEndSession();
    void OnTellUser(std::unique_ptr<StringPayload> text);
    void OnTabChange(int index);
    void OnFindInArchive();
    void OnOptions();
    void OnAbout();

    QPushButton* m_BtnAbout = nullptr;
    QPushButton* m_BtnOptions = nullptr;
    TabControl* m_TabLists = nullptr;
    QTreeView* m_ListCurrent = nullptr;
    QIcon m_hIcon;
    FlatListView* m_ListArchive = nullptr;

    // Where the window opened, moved onto a screen if the stored place was
    // out of reach.
    QPoint m_openedAt;
    std::unique_ptr<CurrentListView> m_currentList;
    std::unique_ptr<ArchiveView> m_archive;
    WorkerMailboxes m_workers;
    std::unique_ptr<SystemTray> m_tray;
    WindowStart m_start;
    std::unique_ptr<MinimizedStart> m_minimizedStart;
    // Counts the current rows and writes the tray's tip: goes before both.
    std::unique_ptr<StatusLine> m_statusLine;
    MessageMap<CHeadlineDlg> m_messages;
};
