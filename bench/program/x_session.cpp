#include "x_session.h"

#include <stdexcept>
#include <thread>

XSession::XSession()
{
    // Xvfb picks a free display and writes its number on stdout.
    m_xvfb = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, ChildProcess::Output::Piped);
    const std::optional<std::string> number = m_xvfb->ReadLine(Seconds(10));
    if (!number || number->empty())
        throw std::runtime_error("Xvfb did not start");
    const std::string display = ":" + *number;
    // Every desktop session has a bus; without one, each D-Bus client first
    // tries to start a bus of its own. This one is private: nothing on it
    // offers a tray or notifications.
    m_bus = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
        std::vector<std::string>{}, ChildProcess::Output::Piped);
    const std::optional<std::string> busAddress = m_bus->ReadLine(Seconds(10));
    if (!busAddress || busAddress->empty())
        throw std::runtime_error("dbus-daemon did not start");
    // The programs find their display and bus here and nothing of a desktop
    // outside it, and no other platform than X11.
    m_environment = {"DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS=" + *busAddress, "WAYLAND_DISPLAY",
                     "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};
    m_screen = std::make_unique<XScreen>(display);
    m_openbox = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"}, m_environment);
    // A window mapped while openbox is still taking over the screen can
    // stay unmapped for good.
    for (int tries = 0; tries < 100 && !m_screen->WindowManagerRunning(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!m_screen->WindowManagerRunning())
        throw std::runtime_error("openbox did not take over the screen");
}
