#include "ui/headline_dlg.h"

#include "app/app_options.h"
#include "dialog_templates.h"
#include "framework/main_window_ref.h"

#include <QDialog>

CHeadlineDlg::CHeadlineDlg() : CDialog(HeadlineDialogTemplate()) {}

bool CHeadlineDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_pMainWnd.Set(GetSafeHwnd());
    Window()->move(AppOptions.WindowX, AppOptions.WindowY);
    return true;
}

void CHeadlineDlg::OnCancel()
{
    // A minimised window, or one partly off the screen to the left or top,
    // keeps the stored position.
    const QPoint topLeft = Window()->frameGeometry().topLeft();
    if (!Window()->isMinimized() && topLeft.x() >= 0 && topLeft.y() >= 0) {
        AppOptions.WindowX = topLeft.x();
        AppOptions.WindowY = topLeft.y();
    }
    CDialog::OnCancel();
}
