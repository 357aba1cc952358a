#include "dialog_templates.h"

#include "builtin_settings.h"
#include "framework/widgets/dialog.h"

#include <QtGlobal>

// The English texts are the sources of their translations, looked up when a
// template becomes a window.
const DialogTemplate& HeadlineDialogTemplate()
{
    using enum ControlKind;
    static const DialogTemplate dialog{
        .caption = QT_TRANSLATE_NOOP("DialogTemplate", "TidewickReporter"),
        .cx = 220,
        .cy = 210,
        .style = dlg::kCaption | dlg::kSystemMenu | dlg::kResizable | dlg::kMinimizeBox,
        .controls =
            {
                {IDC_LIST_CURRENT, ListControl, "", 7, 20, 206, 183,
                 ctl::kMultipleSelection | ctl::kBorder | ctl::kTabStop},
                {IDC_TAB_LISTS, TabControl, "", 7, 3, 206, 200, 0},
                {IDC_BTN_OPTIONS, PushButton, QT_TRANSLATE_NOOP("DialogTemplate", "Options"), 119, 3, 46, 12,
                 ctl::kTabStop},
                {IDC_BTN_ABOUT, PushButton, QT_TRANSLATE_NOOP("DialogTemplate", "About"), 167, 3, 42, 12,
                 ctl::kTabStop},
                {IDC_LIST_ARCHIVE, ListControl, "", 7, 20, 206, 183,
                 ctl::kMultipleSelection | ctl::kBorder | ctl::kTabStop | ctl::kHidden | ctl::kFlatRows},
            },
    };
    return dialog;
}

const DialogTemplate& OptionsDialogTemplate()
{
    using enum ControlKind;
    static const DialogTemplate dialog{
        .caption = QT_TRANSLATE_NOOP("DialogTemplate", "TidewickReporter Options"),
        .cx = 219,
        .cy = 289,
        .style = dlg::kCaption | dlg::kSystemMenu,
        .controls =
            {
                {IDOK, PushButton, QT_TRANSLATE_NOOP("DialogTemplate", "Save"), 108, 268, 50, 14, ctl::kTabStop},
                {IDCANCEL, PushButton, QT_TRANSLATE_NOOP("DialogTemplate", "Cancel"), 161, 268, 50, 14, ctl::kTabStop},
                {IDC_STATIC, Static, QT_TRANSLATE_NOOP("DialogTemplate", "Check for new headlines every "), 16, 16, 104,
                 14, 0},
                {IDC_STATIC, GroupBox, QT_TRANSLATE_NOOP("DialogTemplate", "General Options"), 7, 3, 204, 47, 0},
                {IDC_REFRESH_UNITS,
                 ComboBox,
                 "",
                 154,
                 14,
                 49,
                 88,
                 ctl::kTabStop,
                 {QT_TRANSLATE_NOOP("DialogTemplate", "minutes"), QT_TRANSLATE_NOOP("DialogTemplate", "hours")}},
                {IDC_REFRESH_TIME, Edit, "", 121, 14, 28, 13, ctl::kTabStop | ctl::kBorder | ctl::kCenterText},
                {IDC_MIN_TO_TRAY, CheckBox,
                 QT_TRANSLATE_NOOP("DialogTemplate", "Minimize to tray / system notification area"), 17, 31, 152, 12,
                 ctl::kTabStop},
                {IDC_STATIC, GroupBox, QT_TRANSLATE_NOOP("DialogTemplate", "Archive Settings"), 7, 54, 204, 45, 0},
                {IDC_ARCHIVE_UNITS,
                 ComboBox,
                 "",
                 157,
                 66,
                 47,
                 48,
                 ctl::kTabStop,
                 {QT_TRANSLATE_NOOP("DialogTemplate", "minutes"), QT_TRANSLATE_NOOP("DialogTemplate", "hours"),
                  QT_TRANSLATE_NOOP("DialogTemplate", "days")}},
                {IDC_ARCHIVE_TIME, Edit, "", 123, 66, 30, 13, ctl::kTabStop | ctl::kBorder | ctl::kCenterText},
                {IDC_AUTO_ARCHIVE, CheckBox, QT_TRANSLATE_NOOP("DialogTemplate", "Auto archive links older than"), 15,
                 68, 106, 10, ctl::kTabStop},
                {IDC_ARCHIVE_IMMEDIATE, CheckBox,
                 QT_TRANSLATE_NOOP("DialogTemplate", "Archive links immediately on opening"), 15, 82, 138, 10,
                 ctl::kTabStop},
                {IDC_STATIC, GroupBox, QT_TRANSLATE_NOOP("DialogTemplate", "Content Filters"), 7, 103, 204, 160, 0},
                {IDC_FILTER_LIST, ListControl, "", 13, 132, 192, 124,
                 ctl::kTabStop | ctl::kBorder | ctl::kMultipleSelection},
                {IDC_FILTER_TYPE,
                 ComboBox,
                 "",
                 13,
                 113,
                 56,
                 33,
                 ctl::kTabStop,
                 {QT_TRANSLATE_NOOP("DialogTemplate", "Headline"), QT_TRANSLATE_NOOP("DialogTemplate", "URL")}},
                {IDC_ADD_FILTER, DefPushButton, QT_TRANSLATE_NOOP("DialogTemplate", "Add"), 159, 113, 46, 13,
                 ctl::kTabStop},
                {IDC_FILTER_VALUE, Edit, "", 71, 113, 85, 13, ctl::kTabStop | ctl::kBorder},
            },
    };
    return dialog;
}

const DialogTemplate& UpgradeDialogTemplate()
{
    using enum ControlKind;
    static const DialogTemplate dialog{
        .caption = QT_TRANSLATE_NOOP("DialogTemplate", "New Version Available"),
        .cx = 168,
        .cy = 63,
        .style = dlg::kCaption | dlg::kSystemMenu,
        .controls =
            {
                {IDOK, DefPushButton, QT_TRANSLATE_NOOP("DialogTemplate", "Yes"), 33, 33, 50, 14, ctl::kTabStop},
                {IDCANCEL, PushButton, QT_TRANSLATE_NOOP("DialogTemplate", "No"), 91, 33, 50, 14, ctl::kTabStop},
                {IDC_STATIC, Static, QT_TRANSLATE_NOOP("DialogTemplate", "A TidewickReporter upgrade is available!"),
                 14, 10, 147, 9, 0},
                {IDC_STATIC, Static, QT_TRANSLATE_NOOP("DialogTemplate", "Would you like to upgrade now?"), 29, 19, 132,
                 9, 0},
                {IDC_UPGRADE_STATUS, Edit, "", 7, 50, 154, 12,
                 ctl::kTabStop | ctl::kBorder | ctl::kCenterText | ctl::kReadOnly},
            },
    };
    return dialog;
}

const DialogTemplate& AboutDialogTemplate()
{
    using enum ControlKind;
    static const DialogTemplate dialog{
        .caption = QT_TRANSLATE_NOOP("DialogTemplate", "About TidewickReporter"),
        .cx = 172,
        .cy = 116,
        .style = dlg::kCaption | dlg::kSystemMenu,
        .controls =
            {
                {IDC_PROGRAM_ICON, Icon, ":/icons/tidewickreporter.png", 25, 17, 21, 20, 0},
                {IDC_STATIC, Static, QT_TRANSLATE_NOOP("DialogTemplate", "TidewickReporter v1.0"), 72, 19, 78, 8, 0},
                {IDOK, DefPushButton, QT_TRANSLATE_NOOP("DialogTemplate", "OK"), 115, 95, 50, 14, ctl::kTabStop},
                {IDC_MAKER_LINK, Static, builtin::kMakerLink, 61, 28, 104, 9, 0},
                {IDC_STATIC, Static,
                 QT_TRANSLATE_NOOP("DialogTemplate",
                                   "If you found this application useful and would like to see it improved,"),
                 21, 47, 131, 18, ctl::kCenterText},
                {IDC_DONATE, PushButton, QT_TRANSLATE_NOOP("DialogTemplate", "Make a donation through Paypal"), 27, 67,
                 117, 16, ctl::kTabStop},
            },
    };
    return dialog;
}
