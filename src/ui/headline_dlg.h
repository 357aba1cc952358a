#pragma once

#include "framework/widgets/dialog.h"

// The program's only top-level window. Its life is the program's: the
// workers reach it through g_pMainWnd from its first initialisation step on.
class CHeadlineDlg : public CDialog {
public:
    CHeadlineDlg();

    // Closing by the close box, Escape or a termination signal: remembers
    // where the window stood, then ends the modal loop.
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
};
