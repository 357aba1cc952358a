#include "ui/options_dlg.h"

#include "dialog_templates.h"
#include "framework/message_box.h"
#include "framework/widgets/event_hook.h"
#include "framework/widgets/list_activation.h"
#include "model/options_store.h"
#include "ui/filter_list_menu.h"
#include "ui/options_time.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <optional>

namespace {

// The type column's width at the classic font; a larger desktop font widens
// it to what its header needs.
constexpr int kTypeColumnWidth = 68;

// What the type column's title needs: its text and the header's margin on
// either side.
int TypeColumnTitleWidth(const QHeaderView& header)
{
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const QString title = header.model()->headerData(0, Qt::Horizontal).toString();
    return header.fontMetrics().horizontalAdvance(title) + 2 * margin;
}

QString EnterHeadline()
{
    return QCoreApplication::translate("COptionsDlg", "Enter Headline");
}

QString EnterUrl()
{
    return QCoreApplication::translate("COptionsDlg", "Enter URL");
}

// Keeps an edit box's selection shown when the focus moves to another
// control. A line edit drops its selection then, but keeps it when the
// whole window loses the focus, so the loss is passed on as the latter.
bool KeepSelectionOnFocusOut(QLineEdit& edit, QEvent& event)
{
    if (event.type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent&>(event).reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    QFocusEvent keepingSelection(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&edit, &keepingSelection);
    return true;
}

// Moves a check box's state to or from an integer: 0 clear, 1 ticked.
void ExchangeCheck(bool saveAndValidate, QCheckBox* box, int& value)
{
    if (saveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value == 1);
}

// Selects the item whose index is `index`; an index without an item leaves
// the combo box without a selection.
void SelectIndex(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

QString PlaceholderFor(int filterType)
{
    return filterType != FILTER_HEADLINE ? EnterUrl() : EnterHeadline();
}

}  // namespace

COptionsDlg::COptionsDlg() : CDialog(OptionsDialogTemplate())
{
}

void COptionsDlg::DoDataExchange(bool saveAndValidate)
{
    CDialog::DoDataExchange(saveAndValidate);
    m_addButton = GetDlgItem<QPushButton>(IDC_ADD_FILTER);
    m_filterValue = GetDlgItem<QLineEdit>(IDC_FILTER_VALUE);
    m_filterType = GetDlgItem<QComboBox>(IDC_FILTER_TYPE);
    m_filterList = GetDlgItem<QTreeView>(IDC_FILTER_LIST);
    m_refreshTime = GetDlgItem<QLineEdit>(IDC_REFRESH_TIME);
    m_archiveTime = GetDlgItem<QLineEdit>(IDC_ARCHIVE_TIME);
    m_refreshUnits = GetDlgItem<QComboBox>(IDC_REFRESH_UNITS);
    m_archiveUnits = GetDlgItem<QComboBox>(IDC_ARCHIVE_UNITS);
    ExchangeCheck(saveAndValidate, GetDlgItem<QCheckBox>(IDC_ARCHIVE_IMMEDIATE), m_archiveImmediate);
    ExchangeCheck(saveAndValidate, GetDlgItem<QCheckBox>(IDC_AUTO_ARCHIVE), m_autoArchive);
    ExchangeCheck(saveAndValidate, GetDlgItem<QCheckBox>(IDC_MIN_TO_TRAY), m_minToTray);
}

bool COptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_archiveImmediate = AppOptions.ArchiveImediate;
    m_autoArchive = AppOptions.AutoArchive;
    m_minToTray = AppOptions.MinToTray;

    m_archiveTime->setText(QString::number(AppOptions.ArchiveTime));
    m_refreshTime->setText(QString::number(AppOptions.RefreshTime));
    SelectIndex(m_refreshUnits, AppOptions.RefreshUnits);
    SelectIndex(m_archiveUnits, AppOptions.ArchiveUnits);

    SetUpFilterList();
    // Only the main thread writes the filter list, so reading it here needs
    // no lock.
    workingFilters = AppOptions.Filters;
    FillFilterList();

    m_filterType->setCurrentIndex(FILTER_HEADLINE);
    m_filterValue->setText(EnterHeadline());
    EventHook::Install(*m_filterValue,
                       [edit = m_filterValue](QEvent& event) { return KeepSelectionOnFocusOut(*edit, event); });
    SetUpPrompt();
    UpdateData(false);
    NameBoxes();
    ConnectCommands();
    SetUpKeyboard();
    return true;
}

// The template's rule names the archive age and its unit after their group
// box, and the refresh unit and the filter's boxes after the text before
// them, which is not what they hold.
void COptionsDlg::NameBoxes()
{
    m_archiveTime->setAccessibleName(GetDlgItem<QCheckBox>(IDC_AUTO_ARCHIVE)->text());
    m_archiveUnits->setAccessibleName(QCoreApplication::translate("COptionsDlg", "Archive age unit"));
    m_refreshUnits->setAccessibleName(QCoreApplication::translate("COptionsDlg", "Refresh unit"));
    m_filterType->setAccessibleName(QCoreApplication::translate("COptionsDlg", "Filter type"));
    m_filterValue->setAccessibleName(QCoreApplication::translate("COptionsDlg", "Filter value"));
}

// While the value box holds the prompt, the prompt goes as a whole: it is
// selected whenever the box takes the focus (Tab, a click, the window
// coming back), and a click in it selects it rather than placing the
// cursor, so that typing replaces it.
void COptionsDlg::SetUpPrompt()
{
    EventHook::Install(*m_filterValue, [this](QEvent& event) {
        if (!ShowsPrompt())
            return false;
        if (event.type() == QEvent::FocusIn) {
            m_filterValue->selectAll();
            return false;
        }
        const bool leftClick = (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick)
                               && static_cast<QMouseEvent&>(event).button() == Qt::LeftButton;
        if (leftClick)
            m_filterValue->selectAll();
        return leftClick;
    });
}

bool COptionsDlg::ShowsPrompt() const
{
    return m_filterValue->text() == PlaceholderFor(m_filterType->currentIndex());
}

// Tab follows the template's reading order, top to bottom and left to
// right: each number before its unit, the filter's type and value before
// Add, Save before Cancel. Enter saves from every box except the filter
// value, where it adds what was typed, as the Add button beside it does.
void COptionsDlg::SetUpKeyboard()
{
    const int readingOrder[] = {
        IDC_REFRESH_TIME, IDC_REFRESH_UNITS, IDC_MIN_TO_TRAY,       IDC_AUTO_ARCHIVE,
        IDC_ARCHIVE_TIME, IDC_ARCHIVE_UNITS, IDC_ARCHIVE_IMMEDIATE, IDC_FILTER_TYPE,
        IDC_FILTER_VALUE, IDC_ADD_FILTER,    IDC_FILTER_LIST,       IDOK,
        IDCANCEL,
    };
    for (std::size_t i = 1; i < std::size(readingOrder); ++i)
        QWidget::setTabOrder(GetDlgItem(readingOrder[i - 1]), GetDlgItem(readingOrder[i]));

    m_addButton->setDefault(false);
    GetDlgItem<QPushButton>(IDOK)->setDefault(true);
    EventHook::Install(*m_filterValue, [add = m_addButton](QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent&>(event).key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        add->click();
        return true;
    });
}

void COptionsDlg::SetUpFilterList()
{
    m_filterRows = new QStandardItemModel(0, 2, m_filterList);
    m_filterRows->setHorizontalHeaderLabels({QCoreApplication::translate("COptionsDlg", "Filter Type"),
                                             QCoreApplication::translate("COptionsDlg", "Value")});
    m_filterList->setModel(m_filterRows);
    m_filterList->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The Delete key then goes on to the list as usual.
    EventHook::Install(*m_filterList, [this](QEvent& event) {
        if (event.type() == QEvent::KeyPress && static_cast<QKeyEvent&>(event).key() == Qt::Key_Delete
            && m_filterList->hasFocus())
            OnDeleteSelectedFilters();
        return false;
    });
    InstallFilterListMenu(*m_filterList, [this] { OnDeleteSelectedFilters(); });
    SelectFocusedRowOnFirstArrow(*m_filterList);
    // The list lays itself out only once it is shown, and shows its scroll
    // bar only after the rows are in; the value column follows.
    EventHook::Install(*m_filterList->viewport(), [this](QEvent& event) {
        if (event.type() == QEvent::Resize)
            SizeFilterColumns();
        return false;
    });
}

void COptionsDlg::ConnectCommands()
{
    QObject::connect(m_addButton, &QPushButton::clicked, Window(), [this] { OnAddFilter(); });
    QObject::connect(m_filterType, &QComboBox::activated, Window(), [this] { OnFilterTypeChange(); });
}

void COptionsDlg::FillFilterList()
{
    m_filterRows->removeRows(0, m_filterRows->rowCount());
    for (const FilterItem& filter : workingFilters) {
        m_filterRows->appendRow({
            new QStandardItem(filter.type != FILTER_HEADLINE ? QCoreApplication::translate("COptionsDlg", "URL")
                                                             : QCoreApplication::translate("COptionsDlg", "Headline")),
            new QStandardItem(QString::fromUtf8(filter.value.data(), static_cast<qsizetype>(filter.value.size()))),
        });
    }
    SizeFilterColumns();
}

void COptionsDlg::SizeFilterColumns()
{
    // The value column takes the rest of the client width. Column widths are
    // unsigned 16-bit numbers, so a list narrower than the type column wraps.
    QHeaderView* header = m_filterList->header();
    header->resizeSection(0, std::max(kTypeColumnWidth, TypeColumnTitleWidth(*header)));
    const int valueWidth = static_cast<std::uint16_t>(m_filterList->viewport()->width() - header->sectionSize(0));
    header->resizeSection(1, valueWidth);
}

void COptionsDlg::OnFilterTypeChange()
{
    const QString text = m_filterValue->text();
    if (m_filterType->currentIndex() == FILTER_HEADLINE) {
        if (text.isEmpty() || text == EnterUrl())
            m_filterValue->setText(EnterHeadline());
    } else if (text.isEmpty() || text == EnterHeadline()) {
        m_filterValue->setText(EnterUrl());
    }
}

void COptionsDlg::OnAddFilter()
{
    // Nobody means a filter named after the prompt.
    if (ShowsPrompt())
        return;
    const int type = m_filterType->currentIndex();
    workingFilters.push_back(FilterItem{type, m_filterValue->text().toUtf8().toStdString()});
    FillFilterList();
    // Typing replaces the placeholder.
    m_filterValue->setText(PlaceholderFor(type));
    m_filterValue->setFocus();
    m_filterValue->selectAll();
}

void COptionsDlg::OnDeleteSelectedFilters()
{
    QModelIndexList selected = m_filterList->selectionModel()->selectedRows();
    std::ranges::sort(selected, {}, &QModelIndex::row);
    // Each removal moves the later filters down by one.
    int removed = 0;
    for (const QModelIndex& row : selected) {
        workingFilters.erase(workingFilters.begin() + (row.row() - removed));
        ++removed;
    }
    FillFilterList();
}

void COptionsDlg::OnOK()
{
    UpdateData(true);
    // Both times are checked before anything is written: a refused Save
    // leaves every option as it was, so Cancel after it still writes nothing.
    const std::optional<std::int32_t> archiveTime = ParseOptionsTime(m_archiveTime->text().toStdString());
    if (!archiveTime) {
        AfxMessageBox(
            QCoreApplication::translate("COptionsDlg", "The archive time must be between 1 and 999").toStdString());
        return;
    }
    const std::optional<std::int32_t> refreshTime = ParseOptionsTime(m_refreshTime->text().toStdString());
    if (!refreshTime) {
        AfxMessageBox(
            QCoreApplication::translate("COptionsDlg", "The refresh time must be between 1 and 999").toStdString());
        return;
    }
    AppOptions.ArchiveImediate = m_archiveImmediate;
    AppOptions.AutoArchive = m_autoArchive;
    AppOptions.MinToTray = m_minToTray;
    AppOptions.RefreshUnits = m_refreshUnits->currentIndex();
    AppOptions.ArchiveUnits = m_archiveUnits->currentIndex();
    {
        const std::lock_guard lock(FilterListLock);
        AppOptions.Filters = workingFilters;
    }
    AppOptions.ArchiveTime = *archiveTime;
    AppOptions.RefreshTime = *refreshTime;
    // Saved now as well as at exit, so a crash later in the run keeps them.
    SaveChosenOptions();
    EndDialog(IDOK);
}
