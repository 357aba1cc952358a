#pragma once

#include "framework/message.h"

#include <functional>

class QTreeView;
class QWidget;

// The program's main window, run without workers and without a tray icon,
// with the work to measure started from inside its own modal loop.
class RunningWindow {
public:
    // Opens the window, runs `work` from its loop once it is up, then
    // closes it by posting WM_CLOSE and returns when the loop has ended.
    static void Run(const std::function<void(RunningWindow&)>& work);

    QWidget& Window() const;
    QTreeView& ArchiveList() const;
    void SelectTab(int index);

    // Posts to the window as a worker does; returns once the window has
    // handled the message.
    void Post(Message message);
    // Handles what is already queued, such as layouts and repaints asked for
    // by an earlier step.
    void Settle();

    // The window's requests to the archive worker, counted, and the last one.
    int archiveRequests = 0;
    Message lastArchiveRequest;

private:
    RunningWindow() = default;
};
