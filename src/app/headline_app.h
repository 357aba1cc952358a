#pragma once

#include "framework/widgets/win_app.h"

class CHeadlineApp : public CWinApp {
public:
    // Runs the whole program; returns false once everything is saved.
    bool InitInstance() override;
    // The settings, with the position the window has stored.
    void SaveAllModified() override;
};
