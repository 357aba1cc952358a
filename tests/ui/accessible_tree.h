#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <vector>

// One object as a screen reader finds it: its role, its name and the
// widget it stands for.
struct HeardObject {
    QAccessible::Role role;
    QString name;
    QObject* object;
};

// What a screen reader finds below `widget`, depth first, walking the
// accessible interfaces as the AT-SPI bridge does. The rows and cells of
// item views are left out.
inline std::vector<HeardObject> AccessibleTree(QWidget& widget)
{
    std::vector<HeardObject> heard;
    const auto walk = [&heard](const auto& self, QAccessibleInterface& node) -> void {
        for (int index = 0; index < node.childCount(); ++index) {
            QAccessibleInterface* child = node.child(index);
            if (!child || !child->object())
                continue;
            heard.push_back({child->role(), child->text(QAccessible::Name), child->object()});
            if (!child->tableInterface())
                self(self, *child);
        }
    };
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&widget))
        walk(walk, *root);
    return heard;
}
