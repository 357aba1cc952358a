#include "framework/widgets/dialog.h"

#include "framework/widgets/dialog_units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// Routes the window system's close and accept paths to the owner's
// OnCancel and OnOK, as a dialog's commands.
class DialogWindow : public QDialog {
public:
    explicit DialogWindow(CDialog& owner) : m_owner(owner) {}

    void accept() override { m_owner.OnOK(); }
    void reject() override { m_owner.OnCancel(); }
    void Finish(int result) { QDialog::done(result); }

private:
    CDialog& m_owner;
};

QWidget* CreateControl(const ControlTemplate& control, QWidget* parent)
{
    const QString text = QString::fromStdString(control.text);
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        return button;
    }
    case ControlKind::Static:
        return new QLabel(text, parent);
    case ControlKind::Edit:
        return new QLineEdit(text, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::ComboBox:
        return new QComboBox(parent);
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::TabControl:
        return new QTabBar(parent);
    case ControlKind::ListControl: {
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode((control.style & ctl::kMultipleSelection) ? QAbstractItemView::ExtendedSelection
                                                                           : QAbstractItemView::SingleSelection);
        list->header()->setStretchLastSection(false);
        return list;
    }
    }
    return new QWidget(parent);
}

Qt::WindowFlags WindowFlagsFor(unsigned style)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style & dlg::kCaption)
        flags |= Qt::WindowTitleHint;
    if (style & dlg::kSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & dlg::kMinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & dlg::kMaximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

CDialog::CDialog(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {}

CDialog::~CDialog() = default;

HWND CDialog::GetSafeHwnd() const
{
    return m_endpoint ? m_endpoint->Handle() : 0;
}

QWidget* CDialog::GetDlgItem(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void CDialog::CreateWindowFromTemplate()
{
    auto owned = std::make_unique<DialogWindow>(*this);
    DialogWindow* window = owned.get();
    m_window = std::move(owned);
    window->setWindowFlags(WindowFlagsFor(m_template.style));
    window->setWindowTitle(QString::fromStdString(m_template.caption));
    window->setFont(DialogFont(m_template.fontFace, m_template.fontPoints));

    const DialogUnits units(window->font());
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = CreateControl(control, window);
        widget->setObjectName(QStringLiteral("control%1").arg(control.id));
        widget->setGeometry(units.Rect(control.x, control.y, control.cx, control.cy));
        widget->setFocusPolicy((control.style & ctl::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        widget->setVisible(!(control.style & ctl::kHidden));
        m_controls.emplace(control.id, widget);
    }
    const QSize size(units.X(m_template.cx), units.Y(m_template.cy));
    if (m_template.style & dlg::kResizable)
        window->resize(size);
    else
        window->setFixedSize(size);
}

int CDialog::DoModal()
{
    CreateWindowFromTemplate();
    m_endpoint = std::make_unique<WindowEndpoint>(*this);
    m_ended = false;
    OnInitDialog();
    // A dialog may end itself during initialisation; then it never shows.
    if (!m_ended)
        m_window->exec();
    m_endpoint.reset();
    m_controls.clear();
    m_window.reset();
    return m_result;
}

bool CDialog::OnInitDialog()
{
    return UpdateData(false);
}

void CDialog::DoDataExchange(bool) {}

bool CDialog::UpdateData(bool saveAndValidate)
{
    DoDataExchange(saveAndValidate);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_window)
        static_cast<DialogWindow*>(m_window.get())->Finish(result);
}

void CDialog::WindowProc(Message message)
{
    if (message.id == WM_CLOSE)
        OnCancel();
}
