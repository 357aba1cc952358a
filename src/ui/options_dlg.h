#pragma once

#include "framework/widgets/dialog.h"

// The options dialog, from template 129.
class COptionsDlg : public CDialog {
public:
    COptionsDlg();
};
