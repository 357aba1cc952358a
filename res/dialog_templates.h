#pragma once

#include "framework/widgets/dialog_template.h"

inline constexpr int IDD_TIDEWICKREPORTER_DIALOG = 102;

inline constexpr int IDC_LIST_CURRENT = 1001;
inline constexpr int IDC_TAB_LISTS = 1002;
inline constexpr int IDC_BTN_OPTIONS = 1012;
inline constexpr int IDC_BTN_ABOUT = 1013;
inline constexpr int IDC_LIST_ARCHIVE = 1019;

const DialogTemplate& HeadlineDialogTemplate();
