/*
 * Checks the names that controls carry for a screen reader, at two levels. The first two tests
 * hand dialog templates to LabelNames and compare what it gives, looked up by control id for the
 * program's own dialogs and as one whole list for a template made up here. The last test builds
 * the archive search row in a bare window and walks its accessible objects, so it covers the names
 * as they come out of the widgets.
 */
#include "framework/widgets/accessible_names.h"

#include "accessible_tree.h"
#include "dialog_templates.h"
#include "print_qstring.h"
#include "ui/archive_search_row.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <string>

namespace {

// LabelNames gives one name per control in the order of dialog.controls, so the position of the
// control found is the position of its name. An unknown id fails the expectation and gives an
// empty name, without reading past the end.
std::string NameOf(const DialogTemplate& dialog, int id)
{
    const auto it = std::ranges::find(dialog.controls, id, &ControlTemplate::id);
    EXPECT_NE(it, dialog.controls.end()) << "control " << id;
    return it == dialog.controls.end() ? "" : LabelNames(dialog)[it - dialog.controls.begin()];
}

TEST(AccessibleNames, EachBoxIsNamedByTheStaticTextBeforeItInItsGroupOrElseByTheGroup)
{
    const struct {
        const DialogTemplate& dialog;
        int id;
        std::string name;
    } cases[] = {
        {OptionsDialogTemplate(), IDC_REFRESH_TIME, "Check for new headlines every"},
        {OptionsDialogTemplate(), IDC_REFRESH_UNITS, "Check for new headlines every"},
        {OptionsDialogTemplate(), IDC_ARCHIVE_TIME, "Archive Settings"},
        {OptionsDialogTemplate(), IDC_ARCHIVE_UNITS, "Archive Settings"},
        {OptionsDialogTemplate(), IDC_FILTER_TYPE, "Content Filters"},
        {OptionsDialogTemplate(), IDC_FILTER_VALUE, "Content Filters"},
        {OptionsDialogTemplate(), IDC_FILTER_LIST, "Content Filters"},
        {OptionsDialogTemplate(), IDC_MIN_TO_TRAY, ""},
        {UpgradeDialogTemplate(), IDC_UPGRADE_STATUS, "Would you like to upgrade now?"},
        {HeadlineDialogTemplate(), IDC_LIST_CURRENT, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameOf(c.dialog, c.id), c.name) << "control " << c.id;
}

TEST(AccessibleNames, ATextInAnotherGroupOrAfterTheBoxNamesNothingAndMnemonicsAreDropped)
{
    using enum ControlKind;
    DialogTemplate dialog;
    // Edit 4 follows text 2 but lies in the second group, so it takes that group's caption. Edit 6
    // comes after text 5 but lies in the first group, so it takes text 2. Box 8 lies in no group
    // and takes text 7, whose doubled ampersand reads as one and whose trailing space goes.
    dialog.controls = {
        {1, GroupBox, "First", 0, 0, 100, 40},        {2, Static, "Inside &first", 5, 10, 40, 10},
        {3, GroupBox, "Second", 0, 50, 100, 40},      {4, Edit, "", 5, 60, 40, 10},
        {5, Static, "After the box", 50, 60, 40, 10}, {6, Edit, "", 5, 10, 40, 10},
        {7, Static, "A && B ", 0, 100, 40, 10},       {8, ComboBox, "", 50, 100, 40, 10},
    };
    EXPECT_EQ(LabelNames(dialog), (std::vector<std::string>{"", "", "", "Second", "", "Inside first", "", "A & B"}));
}

// The clear button shows only while the field holds text; a screen reader
// hears it by name either way.
TEST(AccessibleNames, TheArchiveSearchFieldAndItsClearButtonAreNamed)
{
    QWidget window;
    QLineEdit& field = ArchiveSearchRow::AddTo(window).Field();
    for (const QString& text : {QString(), QStringLiteral("storm")}) {
        field.setText(text);
        QStringList fields;
        QStringList buttons;
        for (const HeardObject& object : AccessibleTree(window)) {
            if (object.role == QAccessible::EditableText)
                fields << object.name;
            else if (object.role == QAccessible::PushButton && object.object->parent() == &field)
                buttons << object.name;
        }
        EXPECT_EQ(fields, QStringList{"Search the archive"}) << text.toStdString();
        EXPECT_EQ(buttons, QStringList{"Clear"}) << text.toStdString();
    }
}

}  // namespace
