/*
 * Builds the tray's menu and the window's menu from one table of entries, so both keep the same
 * order and wording. AddEntries gives each entry its own copy of the handler, so the caller's
 * function object need not outlive the call. A chosen entry travels from its action through a
 * queued call to that handler as a TrayCommand.
 */
#include "ui/program_menu.h"

#include "ui/login_start.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

enum class ShowEntry { With, Without };

void AddEntries(QMenu& menu, const TrayCommandHandler& handler, ShowEntry show)
{
    // Screen readers announce the menu by this name as it opens.
    menu.setAccessibleName(QStringLiteral("TidewickReporter"));
    const struct {
        QString text;
        TrayCommand command;
    } entries[] = {
        {QCoreApplication::translate("ProgramMenu", "Show TidewickReporter"), TrayCommand::Show},
        {QCoreApplication::translate("ProgramMenu", "Check Now"), TrayCommand::CheckNow},
        {QCoreApplication::translate("ProgramMenu", "Options…"), TrayCommand::Options},
        {QCoreApplication::translate("ProgramMenu", "Start at Login"), TrayCommand::StartAtLogin},
        {QCoreApplication::translate("ProgramMenu", "Quit"), TrayCommand::Quit},
    };
    for (const auto& entry : entries) {
        if (entry.command == TrayCommand::Show && show == ShowEntry::Without)
            continue;
        QAction* action = menu.addAction(entry.text);
        // With the menu as context, a call still queued when the menu is destroyed is dropped.
        QObject::connect(
            action, &QAction::triggered, &menu, [handler, command = entry.command] { handler(command); },
            Qt::QueuedConnection);
        if (entry.command != TrayCommand::StartAtLogin)
            continue;
        // The entry may have come or gone by other means (the desktop's own
        // settings, or the other menu), so the tick is read, not kept.
        action->setCheckable(true);
        QObject::connect(&menu, &QMenu::aboutToShow, action, [action] {
            // An empty path leaves the entry greyed out. Setting the tick emits toggled, not
            // triggered, so this refresh never runs the command.
            action->setEnabled(!LoginStartEntryPath().empty());
            action->setChecked(StartsAtLogin());
        });
    }
}

}  // namespace

std::unique_ptr<QMenu> MakeTrayMenu(const TrayCommandHandler& handler)
{
    // Without a parent, the returned pointer is the menu's sole owner.
    auto menu = std::make_unique<QMenu>();
    AddEntries(*menu, handler, ShowEntry::With);
    return menu;
}

QMenu& MakeWindowMenu(QWidget& parent, const TrayCommandHandler& handler)
{
    auto* menu = new QMenu(&parent);
    AddEntries(*menu, handler, ShowEntry::Without);
    return *menu;
}
