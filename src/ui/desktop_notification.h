#pragma once

#include <string>

// Asks the desktop's notification service (org.freedesktop.Notifications on
// the session bus) for a notice with the information symbol, shown for
// `milliseconds`. Nothing waits for its answer: without a session bus or a
// notification service the notice is simply not shown.
void SendDesktopNotification(const std::string& title, const std::string& text, int milliseconds);
