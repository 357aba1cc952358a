#pragma once

#include "ui/program_menu.h"

#include <functional>
#include <memory>
#include <string>

class QIcon;
struct HeadlineNotice;

// What the user did to the icon; or a click on a notice of the program's,
// a balloon or one from the desktop's notification service.
enum class TrayActivation { Unknown, Click, DoubleClick, ContextClick, MiddleClick, NoticeClick };

// How the desktop's tray shows the icon. An XEmbed tray docks a window of
// the program's and passes on every click; a StatusNotifierItem host (KDE
// Plasma, LXQt, GNOME's AppIndicator extension) talks to the program over
// D-Bus and reports the user's activation as one event, never a double-click.
enum class TrayProtocol { XEmbed, StatusNotifierItem };

// Whether an activation is the gesture that brings the window back: the
// double-click, a click on a notice, or on a StatusNotifierItem tray the
// host's activation, which arrives as a single click.
bool IsRestoreGesture(TrayProtocol protocol, TrayActivation activation);

// Where the icon's activations and its menu's entries go. Each reaches its
// handler from the event loop, never from inside the icon's or the menu's
// own signal, so a handler may remove the icon; none arrives once the icon
// has been removed.
struct TrayReceiver {
    std::function<void(TrayActivation)> activated;
    std::function<void(TrayCommand)> command;
};

// The program's icon in the desktop's notification area, as the main window
// uses it. A thin interface, so that tests see what is asked of it.
class SystemTray {
public:
    virtual ~SystemTray() = default;

    // Shows the icon with its tip and its menu; its activations, clicks on
    // its notices and its menu's entries go to `receiver`. Returns at once:
    // the icon shows when the desktop's tray has said which protocol it
    // speaks, however long that takes. Adding an icon that is shown or on
    // its way does nothing.
    virtual void Add(TrayReceiver receiver) = 0;
    // Removes the icon; nothing happens when there is none.
    virtual void Remove() = 0;
    // Whether the icon is in a tray now, so that a hidden window can be
    // brought back through it.
    virtual bool IsShown() const = 0;
    // The protocol of the icon added last, known once it shows.
    virtual TrayProtocol Protocol() const = 0;
    // The tip is "TidewickReporter" with `status` on a second line, now and
    // on an icon added later.
    virtual void SetStatus(const std::string& status) = 0;
    // How many listed headlines the user has not seen yet: while there are
    // any, the tip says how many above the status and the icon carries the
    // count as a badge; 0 takes both away.
    virtual void SetUnseenCount(int count) = 0;
    // A notice: a balloon with the information symbol and its balloon text
    // from an icon in an XEmbed tray, otherwise one with the program's icon
    // and its service text from the desktop's notification service, whose
    // "Open" runs the notice's `open`.
    virtual void ShowNotice(const HeadlineNotice& notice) = 0;
};

// The desktop's own tray, with the program icon.
std::unique_ptr<SystemTray> MakeSystemTray(const QIcon& icon);
