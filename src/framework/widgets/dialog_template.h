#pragma once

#include <string>
#include <vector>

// A dialog described as data: positions and sizes in dialog units, which
// become pixels through the application font, the desktop's own (see
// DialogUnits).
// An Icon shows the picture whose resource path is its text.
enum class ControlKind {
    PushButton,
    DefPushButton,
    Static,
    Icon,
    Edit,
    CheckBox,
    ComboBox,
    ListControl,
    TabControl,
    GroupBox
};

namespace ctl {
// Control style bits that the window layer honours.
inline constexpr unsigned kTabStop = 1u << 0;
inline constexpr unsigned kHidden = 1u << 1;
inline constexpr unsigned kMultipleSelection = 1u << 2;
inline constexpr unsigned kBorder = 1u << 3;
inline constexpr unsigned kCenterText = 1u << 4;
inline constexpr unsigned kReadOnly = 1u << 5;
// A list control of a flat model with many rows of one height: a view that
// keeps nothing per row (FlatListView) instead of a tree.
inline constexpr unsigned kFlatRows = 1u << 6;
}  // namespace ctl

namespace dlg {
// Dialog style bits.
inline constexpr unsigned kCaption = 1u << 0;
inline constexpr unsigned kSystemMenu = 1u << 1;
inline constexpr unsigned kResizable = 1u << 2;
inline constexpr unsigned kMinimizeBox = 1u << 3;
inline constexpr unsigned kMaximizeBox = 1u << 4;
}  // namespace dlg

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned style = 0;
    // The entries of a drop-down list, in order; the index is the value.
    std::vector<std::string> items = {};
};

struct DialogTemplate {
    std::string caption;
    int cx = 0, cy = 0;
    unsigned style = 0;
    std::vector<ControlTemplate> controls;
};
