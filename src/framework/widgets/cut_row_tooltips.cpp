#include "framework/widgets/cut_row_tooltips.h"

#include "framework/widgets/event_hook.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

bool IsCellCut(const QAbstractItemView& view, const QModelIndex& index)
{
    return index.isValid() && view.sizeHintForIndex(index).width() > view.visualRect(index).width();
}

void InstallCutRowTooltips(QAbstractItemView& view, std::function<QString(const QModelIndex&)> tooltipFor)
{
    QWidget& viewport = *view.viewport();
    EventHook::Install(viewport, [&view, &viewport, tooltipFor = std::move(tooltipFor)](QEvent& event) {
        if (event.type() != QEvent::ToolTip)
            return false;
        const auto& help = static_cast<QHelpEvent&>(event);
        const QModelIndex index = view.indexAt(help.pos());
        // A tooltip guesses rich text as a message box does; a row's text
        // is what others wrote, so it goes as rich text made from plain.
        if (IsCellCut(view, index))
            QToolTip::showText(help.globalPos(), Qt::convertFromPlainText(tooltipFor(index)), &viewport,
                               view.visualRect(index));
        else
            QToolTip::hideText();
        return true;
    });
}
