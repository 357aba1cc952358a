#include "framework/widgets/accessible_names.h"

#include "framework/widgets/template_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>

#include <optional>

namespace {

// The role a widget asked to be announced with, kept on the widget itself.
constexpr char kAnnouncedRole[] = "tidewickAnnouncedRole";

bool ShowsNoTextOfItsOwn(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::ComboBox || kind == ControlKind::ListControl;
}

QRect Bounds(const ControlTemplate& control)
{
    return {control.x, control.y, control.cx, control.cy};
}

// The innermost group box of the template in which `control` starts; a
// drop-down list's height counts its open list, which may reach past it.
std::optional<std::size_t> GroupBoxAround(const DialogTemplate& dialog, const ControlTemplate& control)
{
    std::optional<std::size_t> around;
    for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
        const ControlTemplate& box = dialog.controls[index];
        if (box.kind != ControlKind::GroupBox || &box == &control
            || !Bounds(box).contains(QPoint(control.x, control.y)))
            continue;
        if (!around || Bounds(dialog.controls[*around]).contains(Bounds(box)))
            around = index;
    }
    return around;
}

// The text as announced: without the mnemonic's '&' and the spacing the
// template keeps between a label and its box.
std::string Announced(const std::string& text)
{
    QString name = TemplateText(text).trimmed();
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return name.toStdString();
}

// What the program made in place of Qt's own interface for a widget.
class AnnouncedRole {
public:
    virtual ~AnnouncedRole() = default;
};

class FrameWindow : public QAccessibleWidget, public AnnouncedRole {
public:
    explicit FrameWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// Qt names a drop-down list by its current entry on Linux; this one keeps
// the name of its label, and its entry is its value.
class LabelledComboBox : public QAccessibleWidget, public AnnouncedRole {
public:
    explicit LabelledComboBox(QWidget* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Combo()->currentText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            Combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

class LinkLabel : public QAccessibleWidget, public AnnouncedRole {
public:
    explicit LinkLabel(QWidget* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    // Pressed as the mouse presses it: the link opens on the left button's
    // release over it.
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        const QPointF centre = QRectF(widget()->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, centre, widget()->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget(), &release);
    }
};

QAccessibleInterface* InterfaceForAnnouncedRole(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kAnnouncedRole);
    if (!role.isValid())
        return nullptr;
    if (role.toInt() == QAccessible::Window)
        return new FrameWindow(widget);
    if (role.toInt() == QAccessible::ComboBox && qobject_cast<QComboBox*>(widget))
        return new LabelledComboBox(widget);
    if (role.toInt() == QAccessible::Link && qobject_cast<QLabel*>(widget))
        return new LinkLabel(widget);
    return nullptr;
}

// Qt keeps the interface it made for a widget for the widget's life, and
// makes one as soon as the widget changes while a screen reader listens;
// one made before the role was asked for is dropped.
void Announce(QWidget& widget, QAccessible::Role role)
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(InterfaceForAnnouncedRole);
        return true;
    }();
    widget.setProperty(kAnnouncedRole, static_cast<int>(role));
    if (QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&widget);
        seen && !dynamic_cast<AnnouncedRole*>(seen))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(seen));
}

}  // namespace

std::vector<std::string> LabelNames(const DialogTemplate& dialog)
{
    std::vector<std::string> names(dialog.controls.size());
    for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
        const ControlTemplate& control = dialog.controls[index];
        if (!ShowsNoTextOfItsOwn(control.kind))
            continue;
        const std::optional<std::size_t> box = GroupBoxAround(dialog, control);
        for (std::size_t before = index; before-- > 0;) {
            const ControlTemplate& label = dialog.controls[before];
            if (label.kind == ControlKind::Static && !label.text.empty() && GroupBoxAround(dialog, label) == box) {
                names[index] = Announced(label.text);
                break;
            }
        }
        if (names[index].empty() && box)
            names[index] = Announced(dialog.controls[*box].text);
    }
    return names;
}

void NameControlsByTheirLabels(const DialogTemplate& dialog, const std::unordered_map<int, QWidget*>& controls)
{
    const std::vector<std::string> names = LabelNames(dialog);
    for (std::size_t index = 0; index < names.size(); ++index) {
        const auto it = controls.find(dialog.controls[index].id);
        if (names[index].empty() || it == controls.end() || !it->second->accessibleName().isEmpty())
            continue;
        it->second->setAccessibleName(QString::fromStdString(names[index]));
        if (qobject_cast<QComboBox*>(it->second))
            Announce(*it->second, QAccessible::ComboBox);
    }
}

void AnnounceAsFrame(QWidget& window)
{
    Announce(window, QAccessible::Window);
}

void AnnounceAsLink(QLabel& label)
{
    Announce(label, QAccessible::Link);
}
