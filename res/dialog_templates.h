#pragma once

#include "framework/widgets/dialog_template.h"

/* Apart from IDC_STATIC, no number is used twice, even across dialogs; a new control needs one
   that is still free. */
inline constexpr int IDC_LIST_CURRENT = 1001;
inline constexpr int IDC_TAB_LISTS = 1002;
inline constexpr int IDC_BTN_OPTIONS = 1012;
inline constexpr int IDC_BTN_ABOUT = 1013;
inline constexpr int IDC_LIST_ARCHIVE = 1019;

inline constexpr int IDC_STATIC = -1;
inline constexpr int IDC_REFRESH_UNITS = 1003;
inline constexpr int IDC_REFRESH_TIME = 1004;
inline constexpr int IDC_MIN_TO_TRAY = 1005;
inline constexpr int IDC_ARCHIVE_UNITS = 1006;
inline constexpr int IDC_ARCHIVE_TIME = 1007;
inline constexpr int IDC_AUTO_ARCHIVE = 1008;
inline constexpr int IDC_ARCHIVE_IMMEDIATE = 1009;
inline constexpr int IDC_FILTER_LIST = 1015;
inline constexpr int IDC_FILTER_TYPE = 1016;
inline constexpr int IDC_ADD_FILTER = 1017;
inline constexpr int IDC_FILTER_VALUE = 1018;
inline constexpr int IDC_MAKER_LINK = 1020;
inline constexpr int IDC_DONATE = 1021;
inline constexpr int IDC_UPGRADE_STATUS = 1022;
inline constexpr int IDC_PROGRAM_ICON = 1023;

const DialogTemplate& HeadlineDialogTemplate();
const DialogTemplate& OptionsDialogTemplate();
const DialogTemplate& UpgradeDialogTemplate();
const DialogTemplate& AboutDialogTemplate();
