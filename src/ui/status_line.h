#pragma once

#include "common/check_outcome.h"
#include "framework/network_reach.h"
#include "ui/check_status.h"

#include <QString>
#include <QTimer>

class ElidedLabel;
class QAbstractItemModel;
class QStatusBar;
class QWidget;
class SystemTray;

// The main window's status line: CheckStatus's text in a label along the
// window's bottom edge, cut with "…" where the window is too narrow and
// whole in its tooltip, and the same text in the tray icon's tip. It shows
// anew whenever a fact it states changes: a report of a check, the
// network's reach, the rows of the current list, the options, a wake, and
// the clock reaching the next check it names.
class StatusLine {
public:
    // The bar is a child of `window`; `currentRows` are the rows it counts.
    StatusLine(QWidget& window, const QAbstractItemModel& currentRows, SystemTray& tray, QString host);
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    QStatusBar& Bar() const { return *m_bar; }

    void Take(const CheckOutcome& outcome);
    void CheckRequested();
    void NetworkChanged(NetworkReach reach);
    // Shows the line as it is now: after the options may have changed, or
    // after a wake, when the clock has jumped.
    void Show();

private:
    QStatusBar* m_bar;
    ElidedLabel* m_text;
    const QAbstractItemModel& m_rows;
    SystemTray& m_tray;
    CheckStatus m_status;
    QString m_shown;
    // Shows the line again when the clock alone changes it.
    QTimer m_clockMoves;
};
