#pragma once

#include "common/check_outcome.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// The one line that says what the program last did about the news site and
// what it will do next, built from the background worker's reports:
// "Checking <host>…", "Checked 14:05 · 20 headlines · next check 14:15" or
// "Cannot reach <host>: timed out (since 13:55) · next try 14:15".
class CheckStatus {
public:
    // `host` names the site until a report names it; times are written in
    // `locale`'s short time format.
    CheckStatus(QString host, QLocale locale);

    void Take(const CheckOutcome& outcome);
    // The user asked for a check now: "Checking" until a check ends.
    void CheckRequested() { m_checking = true; }

    QString Text() const;

private:
    QString Time(std::int64_t secondsSince1970) const;

    QString m_host;
    QLocale m_locale;
    // Before the first check ends, or while a requested one runs. A check
    // that starts on its own keeps the last outcome in view.
    bool m_checking = true;
    std::optional<CheckOutcome> m_lastEnded;
    // When the current run of failed checks began.
    std::int64_t m_failingSince = 0;
};
