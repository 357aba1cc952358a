#pragma once

#include <QDeadlineTimer>
#include <QStringList>
#include <QTimer>

#include <chrono>

class QWidget;
class SystemTray;

// The program's one argument of its own, which its autostart entry gives:
// start with the window out of the way.
inline constexpr char kMinimizedArgument[] = "--minimized";

// How the main window first appears.
enum class WindowStart { Shown, Minimized };

// From the program's arguments, once Qt has taken out its own: "--minimized"
// anywhere after the program's name asks for a minimised start; any other
// argument is ignored.
WindowStart WindowStartFrom(const QStringList& arguments);

// Puts a main window that starts minimised where it can be brought back
// from, and never on the screen meanwhile: hidden while the tray shows its
// icon, otherwise minimised on the taskbar. The tray answers only after the
// window's start, and at login the desktop's panel may come up after the
// program, so with "Minimize to tray" the window waits out of sight up to
// `trayWait` for the icon to show before it goes on the taskbar.
class MinimizedStart {
public:
    static constexpr std::chrono::milliseconds kTrayWait{10'000};

    MinimizedStart(QWidget& window, const SystemTray& tray, bool toTray,
                   std::chrono::milliseconds trayWait = kTrayWait);

private:
    // True once the window's place is settled.
    bool Settle();

    QWidget& m_window;
    const SystemTray& m_tray;
    bool m_toTray;
    QDeadlineTimer m_trayDeadline;
    QTimer m_poll;
};
