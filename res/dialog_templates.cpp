#include "dialog_templates.h"

const DialogTemplate& HeadlineDialogTemplate()
{
    using enum ControlKind;
    static const DialogTemplate dialog{
        .id = IDD_TIDEWICKREPORTER_DIALOG,
        .caption = "TidewickReporter",
        .cx = 220,
        .cy = 210,
        .fontFace = "MS Sans Serif",
        .fontPoints = 8,
        .style = dlg::kCaption | dlg::kSystemMenu | dlg::kResizable | dlg::kMinimizeBox | dlg::kAppWindow,
        .controls = {
            {IDC_LIST_CURRENT, ListControl, "", 7, 18, 206, 185, ctl::kMultipleSelection | ctl::kBorder | ctl::kTabStop},
            {IDC_TAB_LISTS, TabControl, "", 7, 5, 206, 198, 0},
            {IDC_BTN_OPTIONS, PushButton, "Options", 110, 3, 46, 12, ctl::kTabStop},
            {IDC_BTN_ABOUT, PushButton, "About", 158, 3, 42, 12, ctl::kTabStop},
            {IDC_LIST_ARCHIVE, ListControl, "", 7, 19, 206, 185,
             ctl::kMultipleSelection | ctl::kBorder | ctl::kTabStop | ctl::kHidden},
        },
    };
    return dialog;
}
