/*
 * Feeds series of check reports and user requests to a CheckStatus and compares the one line of
 * text it makes of them. Started, Good and Bad build the reports, and an empty Event stands for a
 * request. What counts is the memory between events: the last outcome, the start of a run of
 * failures and whether the user asked for the running check.
 */
#include "ui/check_status.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A time of one day in the local time zone, as the status line shows it.
std::int64_t At(int hour, int minute)
{
    // Built in local time, so the expected clock times hold in whatever zone the tests run.
    return QDateTime(QDate(2024, 5, 14), QTime(hour, minute)).toSecsSinceEpoch();
}

// Leaves the state at its default, which stands for a check that has begun; Good and Bad start
// from it and overwrite the state.
CheckOutcome Started(std::int64_t time)
{
    CheckOutcome outcome;
    outcome.time = time;
    outcome.host = "news.example";
    return outcome;
}

CheckOutcome Good(std::int64_t time, std::size_t links, std::int64_t next)
{
    CheckOutcome outcome = Started(time);
    outcome.state = CheckState::Succeeded;
    outcome.links = links;
    outcome.nextCheck = next;
    return outcome;
}

CheckOutcome Bad(std::int64_t time, std::string reason, std::int64_t next)
{
    CheckOutcome outcome = Started(time);
    outcome.state = CheckState::Failed;
    outcome.reason = std::move(reason);
    outcome.nextCheck = next;
    return outcome;
}

// One event of the window's: a report from the worker, or F5 when empty.
using Event = std::optional<CheckOutcome>;
const Event kCheckNow = std::nullopt;

TEST(CheckStatusTest, SaysWhatTheLastCheckDidAndWhenTheNextComes)
{
    // A run of failures shows its newest reason but its first time: failures at 13:55 and 14:05
    // read "timed out (since 13:55)". A success ends the run, so after failing at 13:45 and
    // succeeding at 13:55, a failure at 14:05 counts from 14:05. A request does not end it. A
    // started check replaces the last outcome with "Checking" only if it was requested; a
    // scheduled one leaves the line as it was.
    const struct {
        const char* name;
        std::vector<Event> events;
        QString text;
    } cases[] = {
        {"nothing yet", {}, QStringLiteral("Checking news.example\u2026")},
        {"the first check runs", {Started(At(14, 5))}, QStringLiteral("Checking news.example\u2026")},
        {"a good check", {Started(At(14, 5)), Good(At(14, 5), 20, At(14, 15))},
         QStringLiteral("Checked 14:05 \u00b7 20 headlines \u00b7 next check 14:15")},
        {"one headline", {Good(At(14, 5), 1, At(14, 15))},
         QStringLiteral("Checked 14:05 \u00b7 1 headline \u00b7 next check 14:15")},
        {"none", {Good(At(14, 5), 0, At(14, 15))},
         QStringLiteral("Checked 14:05 \u00b7 0 headlines \u00b7 next check 14:15")},
        {"a failed check", {Bad(At(13, 55), "connection refused", At(14, 5))},
         QStringLiteral("Cannot reach news.example: connection refused (since 13:55) \u00b7 next try 14:05")},
        {"failing since the first of a run",
         {Bad(At(13, 55), "connection refused", At(14, 5)), Bad(At(14, 5), "timed out", At(14, 15))},
         QStringLiteral("Cannot reach news.example: timed out (since 13:55) \u00b7 next try 14:15")},
        {"a good check ends the run",
         {Bad(At(13, 45), "HTTP 503", At(13, 55)), Good(At(13, 55), 3, At(14, 5)),
          Bad(At(14, 5), "TLS error", At(14, 15))},
         QStringLiteral("Cannot reach news.example: TLS error (since 14:05) \u00b7 next try 14:15")},
        {"a scheduled check keeps the last outcome in view", {Good(At(14, 5), 20, At(14, 15)), Started(At(14, 15))},
         QStringLiteral("Checked 14:05 \u00b7 20 headlines \u00b7 next check 14:15")},
        {"a requested check runs", {Good(At(14, 5), 20, At(14, 15)), kCheckNow, Started(At(14, 7))},
         QStringLiteral("Checking news.example\u2026")},
        {"a requested check ends",
         {Good(At(14, 5), 20, At(14, 15)), kCheckNow, Started(At(14, 7)), Good(At(14, 7), 21, At(14, 17))},
         QStringLiteral("Checked 14:07 \u00b7 21 headlines \u00b7 next check 14:17")},
        {"a request keeps the run of failures",
         {Bad(At(13, 55), "host not found", At(14, 5)), kCheckNow, Bad(At(13, 58), "host not found", At(14, 8))},
         QStringLiteral("Cannot reach news.example: host not found (since 13:55) \u00b7 next try 14:08")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no outcome carries over. The host is passed in here,
        // which is why the line can name it before a report has come.
        CheckStatus status(QStringLiteral("news.example"), QLocale(QLocale::English, QLocale::UnitedKingdom));
        for (const Event& event : c.events) {
            if (event)
                status.Take(*event);
            else
                status.CheckRequested();
        }
        // Read once, after the last event; the texts in between are not checked.
        EXPECT_EQ(status.Text(), c.text);
    }
}

TEST(CheckStatusTest, WritesTimesInTheGivenLocale)
{
    // The times are those of the 24-hour cases above, but this locale writes 14:05 as 2:05 PM and
    // groups the digits of 1234.
    CheckStatus status(QStringLiteral("news.example"), QLocale(QLocale::English, QLocale::UnitedStates));
    status.Take(Good(At(14, 5), 1234, At(14, 15)));
    EXPECT_EQ(status.Text(), QStringLiteral("Checked 2:05 PM \u00b7 1,234 headlines \u00b7 next check 2:15 PM"));
}

}  // namespace
