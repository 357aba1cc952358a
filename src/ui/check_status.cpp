/*
 * Keeps the last ended check and the start of the current run of failures, and builds the status
 * line from them on demand. Neither Text nor SecondsUntilTimeMoves reads the clock or changes
 * state: the caller passes the time in, and the second tells it when the first will read
 * differently.
 */
#include "ui/check_status.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <utility>

CheckStatus::CheckStatus(QString host, const QLocale& locale) : m_host(std::move(host)), m_locale(locale)
{
}

void CheckStatus::Take(const CheckOutcome& outcome)
{
    if (!outcome.host.empty())
        m_host = QString::fromStdString(outcome.host);
    // A start must not reach m_lastEnded: it would hide an earlier failure, and the next one would
    // count as a new run.
    if (outcome.state == CheckState::Started)
        return;
    // Read before the outcome is overwritten below. Failures at 13:55 and 14:05 both show "since
    // 13:55"; a good check between them makes it 14:05.
    const bool wasFailing = m_lastEnded && m_lastEnded->state == CheckState::Failed;
    if (outcome.state == CheckState::Failed && !wasFailing)
        m_failingSince = outcome.time;
    m_lastEnded = outcome;
    m_checking = false;
}

QString CheckStatus::Text(std::int64_t now) const
{
    if (m_checking || !m_lastEnded)
        return QCoreApplication::translate("CheckStatus", "Checking %1…").arg(m_host);
    const CheckOutcome& last = *m_lastEnded;
    // What the network service says can be wrong; a good check stands.
    if (Offline())
        return QCoreApplication::translate("CheckStatus", "Offline: waiting for the network (since %1)")
            .arg(Time(m_failingSince));
    // With a check ended at 14:05 and ten minutes between checks this is 14:15, but at 14:17 it is
    // 14:17.
    const QString next = Time(std::max(last.time + m_intervalSeconds, now));
    if (last.state == CheckState::Failed) {
        const QString reason = QCoreApplication::translate("FailureReason", last.reason.c_str());
        // The proxy is the user's to mend, so it is named rather than the site.
        if (!last.proxyHost.empty())
            return QCoreApplication::translate("CheckStatus", "Cannot reach the proxy %1: %2 (since %3) · next try %4")
                .arg(QString::fromStdString(last.proxyHost), reason, Time(m_failingSince), next);
        // One call fills all four places, so a "%1" inside the host or reason stays as it is.
        return QCoreApplication::translate("CheckStatus", "Cannot reach %1: %2 (since %3) · next try %4")
            .arg(m_host, reason, Time(m_failingSince), next);
    }
    // The form follows the count (a plain name, which lupdate reads as one);
    // the number is written as the locale writes it.
    const int count = static_cast<int>(m_headlines);
    const QString headlines = QCoreApplication::translate("CheckStatus", "%1 headlines", nullptr, count)
                                  .arg(m_locale.toString(static_cast<qulonglong>(m_headlines)));
    return QCoreApplication::translate("CheckStatus", "Checked %1 · %2 · next check %3")
        .arg(Time(last.time), headlines, next);
}

std::optional<std::int64_t> CheckStatus::SecondsUntilTimeMoves(std::int64_t now) const
{
    // These are the cases in which Text names no next check; the two have to agree.
    if (m_checking || !m_lastEnded || Offline())
        return std::nullopt;
    // Due at 14:15:00, this gives 40 at 14:14:20; once the time has passed the difference is
    // negative and becomes 1.
    return std::max<std::int64_t>(m_lastEnded->time + m_intervalSeconds - now, 1);
}

bool CheckStatus::Offline() const
{
    // An unknown reach does not count as offline.
    return m_lastEnded && m_lastEnded->state == CheckState::Failed && m_reach == NetworkReach::Unreachable;
}

QString CheckStatus::Time(std::int64_t secondsSince1970) const
{
    return m_locale.toString(QDateTime::fromSecsSinceEpoch(secondsSince1970).time(), QLocale::ShortFormat);
}
