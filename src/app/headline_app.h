#pragma once

#include "framework/widgets/win_app.h"

class CHeadlineApp : public CWinApp {
public:
    // Runs the whole program; returns false once everything is saved.
    bool InitInstance() override;
    // 1 when the archive or the settings could not be saved at the end.
    int ExitInstance() override;
    // The settings, with the position the window has stored.
    void SaveAllModified() override;

private:
    int m_exitCode = 0;
};
