#include "ui/status_line.h"

#include "common/app_options.h"
#include "framework/clock.h"
#include "framework/widgets/elided_label.h"
#include "ui/system_tray.h"
#include "workers/refresh_counter.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLocale>
#include <QStatusBar>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// A timer takes its milliseconds as an int; a longer wait ends early and is
// taken again.
constexpr std::int64_t kLongestWaitSeconds = 3600;

}  // namespace

StatusLine::StatusLine(QWidget& window, const QAbstractItemModel& currentRows, SystemTray& tray, QString host)
    : m_bar(new QStatusBar(&window)), m_text(new ElidedLabel(m_bar)), m_rows(currentRows), m_tray(tray),
      m_status(std::move(host), QLocale())
{
    m_bar->setObjectName(QStringLiteral("statusLine"));
    m_bar->setAccessibleName(QCoreApplication::translate("StatusLine", "Status"));
    m_text->setObjectName(QStringLiteral("statusText"));
    // A label, not a status bar message, so that screen readers read it as
    // the window's text.
    m_bar->addWidget(m_text, 1);
    // Precise: a coarse timer may fire seconds late on a long wait, and the
    // line would name a time that has passed.
    m_clockMoves.setSingleShot(true);
    m_clockMoves.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_clockMoves, &QTimer::timeout, [this] { Show(); });
    for (const auto rowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        QObject::connect(&m_rows, rowsChanged, &m_clockMoves, [this] { Show(); });
    }
    QObject::connect(&m_rows, &QAbstractItemModel::modelReset, &m_clockMoves, [this] { Show(); });
    Show();
}

void StatusLine::Take(const CheckOutcome& outcome)
{
    m_status.Take(outcome);
    Show();
}

void StatusLine::CheckRequested()
{
    m_status.CheckRequested();
    Show();
}

void StatusLine::NetworkChanged(NetworkReach reach)
{
    m_status.NetworkChanged(reach);
    Show();
}

void StatusLine::Show()
{
    m_status.SetIntervalMinutes(RefreshIntervalMinutes(AppOptions.RefreshTime, AppOptions.RefreshUnits));
    m_status.SetHeadlines(static_cast<std::size_t>(m_rows.rowCount()));
    const std::int64_t now = SystemTime();
    const QString text = m_status.Text(now);
    if (text != m_shown) {
        m_shown = text;
        m_text->SetFullText(text);
        m_tray.SetStatus(text.toStdString());
    }
    if (const auto seconds = m_status.SecondsUntilTimeMoves(now))
        m_clockMoves.start(static_cast<int>(std::min<std::int64_t>(*seconds, kLongestWaitSeconds) * 1000));
    else
        m_clockMoves.stop();
}
