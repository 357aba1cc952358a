/*
 * Routes a label's events through an overridable handler by way of an event filter.
 */
#include "framework/widgets/static_control.h"

#include <QLabel>

void CStatic::SubclassWindow(QLabel& label)
{
    if (m_label)
        m_label->removeEventFilter(this);
    m_label = &label;
    m_watched = &label;
    // Runs before the filter goes in, so events sent during this set-up do not reach OnLabelEvent.
    PreSubclassWindow();
    label.installEventFilter(this);
}

bool CStatic::OnLabelEvent(QEvent&)
{
    return false;
}

bool CStatic::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched)
        return OnLabelEvent(*event);
    return QObject::eventFilter(watched, event);
}
