#pragma once

#include "framework/widgets/win_app.h"
#include "ui/minimized_start.h"

class InstanceLock;

class CHeadlineApp : public CWinApp {
public:
    // Runs the whole program; returns false once everything is saved.
    bool InitInstance() override;
    // 1 when the start could not take its settings, or when the archive or
    // the settings could not be saved at the end.
    int ExitInstance() override { return m_exitCode; }
    // The settings, with the position the window has stored.
    void SaveAllModified() override;

private:
    // False when this start must end without a window, having told the
    // user why unless it brought the running program forward, left it as
    // it was (a minimised start), or the user chose to leave.
    bool MayRun(const InstanceLock& lock, WindowStart start);

    int m_exitCode = 0;
};
