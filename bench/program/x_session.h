#pragma once

#include "child_process.h"
#include "x_screen.h"

#include <memory>
#include <string>
#include <vector>

// Xvfb on a free display with openbox managing it and a session bus, for
// as long as the object lives; every program measured runs here.
class XSession {
public:
    XSession();

    XScreen& Screen() { return *m_screen; }
    // What a program started on this display has in its environment
    // besides the harness's own.
    const std::vector<std::string>& Environment() const { return m_environment; }

private:
    // Ended in the reverse order: openbox, the connection, the bus, Xvfb.
    std::unique_ptr<ChildProcess> m_xvfb;
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<XScreen> m_screen;
    std::unique_ptr<ChildProcess> m_openbox;
    std::vector<std::string> m_environment;
};
