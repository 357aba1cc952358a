#pragma once

#include "common/messages.h"
#include "framework/window_registry.h"

#include <memory>
#include <string>

class QIcon;
struct HeadlineNotice;

// Mouse events over the icon, as msg::TrayNotify carries them.
inline constexpr LPARAM WM_MOUSEMOVE = 0x200;
inline constexpr LPARAM WM_LBUTTONUP = 0x202;
inline constexpr LPARAM WM_LBUTTONDBLCLK = 0x203;
inline constexpr LPARAM WM_RBUTTONUP = 0x205;
inline constexpr LPARAM WM_MBUTTONUP = 0x208;
// The user clicked a notice of the program's, a balloon or one from the
// desktop's notification service.
inline constexpr LPARAM NIN_BALLOONUSERCLICK = 0x405;

// How the desktop's tray shows the icon. An XEmbed tray docks a window of
// the program's and passes on every click; a StatusNotifierItem host (KDE
// Plasma, LXQt, GNOME's AppIndicator extension) talks to the program over
// D-Bus and reports the user's activation as one event, never a double-click.
enum class TrayProtocol { XEmbed, StatusNotifierItem };

// Whether a mouse event over the icon is the gesture that brings the window
// back: the double-click, a click on a notice, or on a StatusNotifierItem
// tray the host's activation, which arrives as a single click
// (WM_LBUTTONUP).
bool IsRestoreGesture(TrayProtocol protocol, LPARAM mouseEvent);

// The program's icon in the desktop's notification area, as the main window
// uses it. A thin interface, so that tests see what is asked of it.
class SystemTray {
public:
    virtual ~SystemTray() = default;

    // Shows the icon with its tip and its menu; mouse events over it and
    // clicks on its notices reach `window` as msg::TrayNotify, its menu's
    // entries as msg::TrayCommand. Returns at once: the icon shows when the
    // desktop's tray has said which protocol it speaks, however long that
    // takes. Adding an icon that is shown or on its way does nothing.
    virtual void Add(HWND window) = 0;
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
