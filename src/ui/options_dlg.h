#pragma once

#include "common/app_options.h"
#include "framework/widgets/dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;

// The options dialog, made from OptionsDialogTemplate(). It edits a copy of the content
// filters; Save checks the two times and then writes the options and the
// filters into AppOptions, Cancel writes nothing. The workers pick the new values up the next time they
// read them.
class COptionsDlg : public CDialog {
public:
    COptionsDlg();

    // Save. Checks the archive time and the refresh time, then writes them
    // with the check boxes, the units and the filters; an invalid time is
    // reported and keeps the dialog open with nothing written.
    void OnOK() override;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;

private:
    // Names each box as a screen reader announces it, by the check box or
    // label that governs it.
    void NameBoxes();
    void SetUpFilterList();
    // Takes the prompt in the filter value box as a whole.
    void SetUpPrompt();
    // Wires Add and the filter type to their handlers.
    void ConnectCommands();
    void SetUpKeyboard();
    void OnFilterTypeChange();
    // Adds what the value box holds, unless it is the prompt.
    void OnAddFilter();
    // The Delete key or "Remove" on the filter list.
    void OnDeleteSelectedFilters();
    // Whether the value box holds the prompt for the filter type shown.
    bool ShowsPrompt() const;
    void FillFilterList();
    void SizeFilterColumns();

    QPushButton* m_addButton = nullptr;
    QLineEdit* m_filterValue = nullptr;
    QComboBox* m_filterType = nullptr;
    QTreeView* m_filterList = nullptr;
    QLineEdit* m_refreshTime = nullptr;
    QLineEdit* m_archiveTime = nullptr;
    QComboBox* m_refreshUnits = nullptr;
    QComboBox* m_archiveUnits = nullptr;
    QStandardItemModel* m_filterRows = nullptr;

    // The check boxes: 0 clear, 1 ticked.
    int m_archiveImmediate = 0;
    int m_autoArchive = 0;
    int m_minToTray = 0;

    CFilterArray workingFilters;
};
