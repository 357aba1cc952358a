#pragma once

#include "common/check_outcome.h"
#include "framework/network_reach.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

// The one line that says what the program last did about the news site and
// what it will do next, built from the background worker's reports, the
// network's reach, the interval and the rows of the current list:
// "Checking <host>…", "Checked 14:05 · 20 headlines · next check 14:15",
// "Cannot reach <host>: timed out (since 13:55) · next try 14:15" ("Cannot
// reach the proxy <proxy host>: …" when the check failed there), or, while
// the network is unreachable and the checks fail, "Offline: waiting for the
// network (since 13:55)". The next check is the last one's end plus the
// interval the options hold now; one that is due shows as now, never as a
// time that has passed.
class CheckStatus {
public:
    // `host` names the site until a report names it; times are written in
    // `locale`'s short time format.
    CheckStatus(QString host, const QLocale& locale);

    void Take(const CheckOutcome& outcome);
    // The user asked for a check now: "Checking" until a check ends.
    void CheckRequested() { m_checking = true; }
    void NetworkChanged(NetworkReach reach) { m_reach = reach; }
    void SetIntervalMinutes(std::uint32_t minutes) { m_intervalSeconds = std::int64_t{minutes} * 60; }
    // How many rows the current list shows.
    void SetHeadlines(std::size_t headlines) { m_headlines = headlines; }

    // The line at `now`, seconds since 1970.
    QString Text(std::int64_t now) const;
    // In how many seconds from `now` the line changes with the clock alone:
    // when the next check it names falls due, and from then on every
    // second, since the time it shows is now's. Empty when it names none.
    std::optional<std::int64_t> SecondsUntilTimeMoves(std::int64_t now) const;

private:
    QString Time(std::int64_t secondsSince1970) const;
    bool Offline() const;

    QString m_host;
    QLocale m_locale;
    // Before the first check ends, or while a requested one runs. A check
    // that starts on its own keeps the last outcome in view.
    bool m_checking = true;
    std::optional<CheckOutcome> m_lastEnded;
    // When the current run of failed checks began.
    std::int64_t m_failingSince = 0;
    NetworkReach m_reach = NetworkReach::Unknown;
    std::int64_t m_intervalSeconds = 0;
    std::size_t m_headlines = 0;
};
