#pragma once

#include "framework/window_registry.h"

#include <memory>
#include <string>

class QIcon;

// Mouse events over the icon, as WM_TRAY_NOTIFY carries them in lParam.
inline constexpr LPARAM WM_MOUSEMOVE = 0x200;
inline constexpr LPARAM WM_LBUTTONUP = 0x202;
inline constexpr LPARAM WM_LBUTTONDBLCLK = 0x203;
inline constexpr LPARAM WM_RBUTTONUP = 0x205;
inline constexpr LPARAM WM_MBUTTONUP = 0x208;

// How the desktop's tray shows the icon. An XEmbed tray docks a window of
// the program's and passes on every click; a StatusNotifierItem host (KDE
// Plasma, LXQt, GNOME's AppIndicator extension) talks to the program over
// D-Bus and reports the user's activation as one event, never a double-click.
enum class TrayProtocol { XEmbed, StatusNotifierItem };

// Whether a mouse event over the icon is the gesture that brings the window
// back: the double-click, or on a StatusNotifierItem tray the host's
// activation, which arrives as a single click (WM_LBUTTONUP).
bool IsRestoreGesture(TrayProtocol protocol, LPARAM mouseEvent);

// The program's icon in the desktop's notification area, as the main window
// uses it. A thin interface, so that tests see what is asked of it.
class SystemTray {
public:
    virtual ~SystemTray() = default;

    // Shows the icon with the tip "TidewickReporter"; mouse events over it
    // reach `window` as WM_TRAY_NOTIFY. Adding a shown icon does nothing.
    virtual void Add(HWND window) = 0;
    // Removes the icon; nothing happens when there is none.
    virtual void Remove() = 0;
    // Whether the icon is in a tray now, so that a hidden window can be
    // brought back through it.
    virtual bool IsShown() const = 0;
    // The protocol of the icon added last, known from Add on.
    virtual TrayProtocol Protocol() const = 0;
    // A notice with the information symbol: a balloon from the icon while
    // it is in a tray, otherwise from the desktop's notification service.
    virtual void ShowBalloon(const std::string& title, const std::string& text, int milliseconds) = 0;
};

// The desktop's own tray, with the program icon.
std::unique_ptr<SystemTray> MakeSystemTray(const QIcon& icon);
