#include "ui/options_dlg.h"

#include "dialog_templates.h"

COptionsDlg::COptionsDlg() : CDialog(OptionsDialogTemplate()) {}
