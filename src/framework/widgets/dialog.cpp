#include "framework/widgets/dialog.h"

#include "framework/message_of.h"
#include "framework/widgets/accessible_names.h"
#include "framework/widgets/dialog_units.h"
#include "framework/widgets/flat_list_view.h"
#include "framework/widgets/group_box.h"
#include "framework/widgets/modal_runs.h"
#include "framework/widgets/screen_fit.h"
#include "framework/widgets/scroll_thumb_style.h"
#include "framework/widgets/tab_control.h"
#include "framework/widgets/template_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

// An icon control shows its picture at the size of a large window icon.
constexpr int kIconPixels = 32;
// A list shortened to fit the screen keeps this many dialog units of height,
// room for a few rows.
constexpr int kShortestList = 40;

// Routes the window system's close and accept paths to the owner's
// OnCancel and OnOK, as a dialog's commands.
class DialogWindow : public QDialog {
public:
    DialogWindow(CDialog& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}

    void accept() override { m_owner.OnOK(); }
    void reject() override { m_owner.OnCancel(); }
    void Finish(int result) { QDialog::done(result); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QDialog::resizeEvent(event);
        m_owner.OnSize();
    }
    void changeEvent(QEvent* event) override
    {
        QDialog::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && isMinimized())
            m_owner.OnMinimize();
    }

private:
    CDialog& m_owner;
};

QAbstractItemView* NewTreeList(QWidget* parent)
{
    auto* list = new QTreeView(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    return list;
}

QAbstractItemView* NewFlatList(QWidget* parent)
{
    auto* list = new FlatListView(parent);
    list->header()->setStretchLastSection(false);
    return list;
}

QWidget* CreateControl(const ControlTemplate& control, bool dialogHasDefaultButton, QWidget* parent)
{
    const QString text = TemplateText(control.text);
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(text, parent);
        // In a dialog with a default button, Enter presses the push button
        // that has the focus and the default button everywhere else. Without
        // one, Enter presses nothing: Qt would promote a button to default.
        button->setAutoDefault(dialogHasDefaultButton);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        return button;
    }
    case ControlKind::Static: {
        auto* label = new QLabel(text, parent);
        // Centred text wraps at word breaks and starts at the top, as a
        // block of a few lines.
        if (control.style & ctl::kCenterText) {
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setWordWrap(true);
        }
        return label;
    }
    case ControlKind::Icon: {
        auto* icon = new QLabel(parent);
        icon->setPixmap(QIcon(text).pixmap(kIconPixels, kIconPixels));
        icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return icon;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, parent);
        if (control.style & ctl::kCenterText)
            edit->setAlignment(Qt::AlignCenter);
        edit->setReadOnly(control.style & ctl::kReadOnly);
        return edit;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        for (const std::string& item : control.items)
            combo->addItem(TemplateText(item));
        combo->setCurrentIndex(-1);
        return combo;
    }
    case ControlKind::GroupBox:
        return new GroupBox(text, parent);
    case ControlKind::TabControl:
        return new TabControl(parent);
    case ControlKind::ListControl: {
        // A report-style list: the owner gives it a model and its columns.
        QAbstractItemView* list = (control.style & ctl::kFlatRows) ? NewFlatList(parent) : NewTreeList(parent);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode((control.style & ctl::kMultipleSelection) ? QAbstractItemView::ExtendedSelection
                                                                         : QAbstractItemView::SingleSelection);
        MakeScrollThumbsStandOut(*list);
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

// Centres a dialog over its owner, kept inside the owner's screen with its
// frame, which is taken to be as thick as the owner's.
void PlaceOverOwner(QWidget& window)
{
    const QWidget* owner = window.parentWidget();
    if (!owner || !owner->isVisible() || !owner->screen())
        return;
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    const QMargins frame(ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
                         ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
    const QSize outer = window.size().grownBy(frame);
    const QRect screen = owner->screen()->availableGeometry();
    QPoint topLeft = ownerFrame.center() - QPoint(outer.width() / 2, outer.height() / 2);
    topLeft.setX(std::max(screen.left(), std::min(topLeft.x(), screen.right() + 1 - outer.width())));
    topLeft.setY(std::max(screen.top(), std::min(topLeft.y(), screen.bottom() + 1 - outer.height())));
    window.move(topLeft);
}

// The window that runs below all others, the main window: a dialog opened
// while it is hidden still belongs to it, so compositors place the dialog
// over it.
QPointer<QWidget>& OutermostWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The client size a window can have on its screen, below a caption and
// inside a frame.
QSize RoomOnScreen(const QWidget& window)
{
    const QWidget* owner = window.parentWidget();
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const int frame = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int caption = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return screen->availableGeometry().size().shrunkBy(QMargins(frame, caption + frame, frame, frame));
}

// Moves a window's controls onto a page that scrolls inside it, so that each
// stays reachable however little of the dialog the screen shows.
void ScrollContents(QWidget& window, QSize contents, QSize room)
{
    const QList<QWidget*> controls = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto* area = new QScrollArea(&window);
    auto* page = new QWidget;
    for (QWidget* control : controls) {
        const bool hidden = control->isHidden();
        control->setParent(page);
        control->setHidden(hidden);
    }
    page->setFixedSize(contents);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    window.setFixedSize(contents.grownBy(QMargins(0, 0, bar, bar)).boundedTo(room));
    area->setGeometry(window.rect());
}

}  // namespace

CDialog::CDialog(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate)
{
}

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
    // Like a dialog without an owner of its own, it belongs to the window
    // that is running modally, if any: it stays above it and opens over it.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : OutermostWindow().data();
    auto owned = std::make_unique<DialogWindow>(*this, owner);
    DialogWindow* window = owned.get();
    if (!owner)
        OutermostWindow() = window;
    m_window = std::move(owned);
    window->setWindowFlags(WindowFlagsFor(m_template.style));
    window->setWindowTitle(TemplateText(m_template.caption));
    // The window keeps the application font, which the platform theme sets
    // to the desktop's, and the whole layout follows it.
    const DialogUnits units(window->font());
    const bool hasDefaultButton = std::ranges::any_of(
        m_template.controls, [](const ControlTemplate& control) { return control.kind == ControlKind::DefPushButton; });
    std::vector<QWidget*> created;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = CreateControl(control, hasDefaultButton, window);
        created.push_back(widget);
        widget->setObjectName(QStringLiteral("control%1").arg(control.id));
        QRect geometry = units.Rect(control.x, control.y, control.cx, control.cy);
        // A drop-down list's height counts its open list; closed, it is one line.
        if (control.kind == ControlKind::ComboBox)
            geometry.setHeight(std::min(geometry.height(), widget->sizeHint().height()));
        widget->setGeometry(geometry);
        widget->setFocusPolicy((control.style & ctl::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        widget->setVisible(!(control.style & ctl::kHidden));
        // Frames that group other controls lie beneath them, so they never
        // hide a control or take its clicks.
        if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::TabControl)
            widget->lower();
        m_controls.emplace(control.id, widget);
        // The dialog's own commands, whatever dialog it is.
        if (auto* button = qobject_cast<QPushButton*>(widget); button && control.id == IDOK)
            QObject::connect(button, &QPushButton::clicked, window, [this] { OnOK(); });
        else if (button && control.id == IDCANCEL)
            QObject::connect(button, &QPushButton::clicked, window, [this] { OnCancel(); });
    }
    NameControlsByTheirLabels(m_template, m_controls);
    QSize size(units.X(m_template.cx), units.Y(m_template.cy));
    const QSize room = RoomOnScreen(*window);
    // A resizable window is laid out by its owner at whatever size it gets.
    if (m_template.style & dlg::kResizable) {
        window->resize(size.boundedTo(room));
        return;
    }
    // Too tall for the screen: the tallest list gives up height first, down
    // to a few rows; what then still does not fit scrolls.
    if (size.height() > room.height()) {
        std::vector<PlacedControl> placed;
        for (std::size_t i = 0; i < created.size(); ++i)
            placed.push_back({created[i]->geometry(), m_template.controls[i].kind == ControlKind::ListControl});
        size.rheight() -= ShortenTallestList(placed, size.height() - room.height(), units.Y(kShortestList));
        for (std::size_t i = 0; i < created.size(); ++i)
            created[i]->setGeometry(placed[i].rect);
    }
    if (size.width() > room.width() || size.height() > room.height())
        ScrollContents(*window, size, room);
    else
        window->setFixedSize(size);
}

// A dialog whose initialisation leaves the focus to the framework starts
// with it on the first tab stop in template order. Without a focus of its
// own, the window would hand it to the default button when it shows.
void CDialog::FocusFirstTabStop()
{
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = GetDlgItem(control.id);
        if (widget && (control.style & ctl::kTabStop) && !widget->isHidden() && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int CDialog::DoModal()
{
    CreateWindowFromTemplate();
    m_endpoint = std::make_unique<WindowEndpoint>(*this);
    m_ended = false;
    // The program's end closes the dialog as cancelled, past any OnCancel
    // that would refuse.
    const ModalRun run(m_endpoint->Handle(), [this] { EndDialog(IDCANCEL); });
    if (OnInitDialog())
        FocusFirstTabStop();
    // A dialog may end itself during initialisation; then it never shows.
    // The loop is the dialog's own rather than QDialog::exec, which would
    // end when the window is merely hidden (a main window in the tray).
    if (!m_ended) {
        QEventLoop loop;
        m_loop = &loop;
        // A dialog with an owner keeps input from the program's other
        // windows. One without (the main window) blocks no window, so the
        // tray icon takes clicks while it runs, yet it is still the modal
        // window that later dialogs belong to.
        m_window->setWindowModality(m_window->parentWidget() ? Qt::ApplicationModal : Qt::WindowModal);
        PlaceOverOwner(*m_window);
        ShowAtStart();
        loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    m_endpoint.reset();
    m_controls.clear();
    m_window.reset();
    return m_result;
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(bool)
{
}

void CDialog::ShowAtStart()
{
    m_window->show();
}

void CDialog::OnSize()
{
}

void CDialog::OnMinimize()
{
}

void CDialog::UpdateData(bool saveAndValidate)
{
    DoDataExchange(saveAndValidate);
}

void CDialog::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    // The first end decides: a handler still running below a dialog that the
    // program's end has closed cannot turn it into another result.
    if (m_ended)
        return;
    m_result = result;
    m_ended = true;
    // Whatever this dialog opened ends first. Then its handle stops
    // delivering, so nothing queued behind the end acts on a closed window.
    if (m_endpoint) {
        EndModalRunsInside(m_endpoint->Handle());
        m_endpoint->Close();
    }
    if (m_window)
        static_cast<DialogWindow*>(m_window.get())->Finish(result);
    if (m_loop)
        m_loop->exit();
}

void CDialog::WindowProc(Message message)
{
    if (message.id == msg::Close::id)
        OnCancel();
}
