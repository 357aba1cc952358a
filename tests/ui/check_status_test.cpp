/*
 * Plays short histories of events into a fresh CheckStatus and compares the line it then writes,
 * or the seconds until the time in that line moves, with a fixed expectation. Small builders make
 * check outcomes, others wrap each call on the status as an Event, and After runs the events in
 * order and hands back the status. Nothing waits or reads the real clock: outcomes carry their own
 * times, and the present moment enters only as an argument of the final query. The cases therefore
 * share no mutable state and can be added or reordered freely.
 */
#include "ui/check_status.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A time of one day in the local time zone, as the status line shows it.
std::int64_t At(int hour, int minute)
{
    // One fixed date keeps differences plain: At(14, 15) - At(14, 5) is 600 seconds. The local
    // zone matters because the expected texts hold wall-clock times, so 14:05 here must read 14:05
    // in the line wherever the tests run.
    return QDateTime(QDate(2024, 5, 14), QTime(hour, minute)).toSecsSinceEpoch();
}

// Leaves the state at its default, which the cases use for a check that has begun and not yet
// ended. The other builders start from this one and set the state themselves.
CheckOutcome Started(std::int64_t time)
{
    CheckOutcome outcome;
    outcome.time = time;
    outcome.host = "news.example";
    return outcome;
}

CheckOutcome Good(std::int64_t time)
{
    CheckOutcome outcome = Started(time);
    outcome.state = CheckState::Succeeded;
    return outcome;
}

CheckOutcome Bad(std::int64_t time, std::string reason)
{
    CheckOutcome outcome = Started(time);
    outcome.state = CheckState::Failed;
    outcome.reason = std::move(reason);
    return outcome;
}

// Keeps news.example as the host and adds the proxy, so a case can tell which of the two names the
// line picks.
CheckOutcome BadAtProxy(std::int64_t time, std::string reason)
{
    CheckOutcome outcome = Bad(time, std::move(reason));
    outcome.proxyHost = "proxy.example";
    return outcome;
}

// One event of the window's: a report from the worker, F5, word from the
// network service, a new interval, the current list's rows.
using Event = std::function<void(CheckStatus&)>;

Event Report(CheckOutcome outcome)
{
    // Captures by value because After calls the lambda later, when Report's parameter is long
    // gone; a reference would dangle.
    return [outcome](CheckStatus& status) { status.Take(outcome); };
}
const Event kCheckNow = [](CheckStatus& status) { status.CheckRequested(); };
Event Network(NetworkReach reach)
{
    return [reach](CheckStatus& status) { status.NetworkChanged(reach); };
}
Event Interval(std::uint32_t minutes)
{
    return [minutes](CheckStatus& status) { status.SetIntervalMinutes(minutes); };
}
// The count is reported apart from the outcome, as a second event. A later count replaces an
// earlier one, and a good check with no such event reads "0 headlines".
Event Rows(std::size_t rows)
{
    return [rows](CheckStatus& status) { status.SetHeadlines(rows); };
}

// A status line of news.example with an interval of ten minutes, after
// `events`.
CheckStatus After(const std::vector<Event>& events, QLocale locale = QLocale(QLocale::English, QLocale::UnitedKingdom))
{
    // The default British locale gives 24-hour times, which most expected texts rely on.
    CheckStatus status(QStringLiteral("news.example"), std::move(locale));
    // Set before the events run, so that an Interval event in a case overrides the ten minutes
    // instead of being overwritten by them.
    status.SetIntervalMinutes(10);
    for (const Event& event : events)
        event(status);
    return status;
}

// The next check is the last outcome's time plus the interval, but no earlier than now: 14:05 plus
// 5 minutes is 14:10, and seen at 14:12 it reads 14:12. "Since" is the first failure after the
// last success, so failures at 13:55 and 14:05 both read 13:55, even if one was at the proxy.
// "Offline" needs both an unreachable network and a failed last outcome. A requested check shows
// "Checking" over everything else, while a scheduled one leaves the last outcome in view.
TEST(CheckStatusTest, SaysWhatTheLastCheckDidAndWhenTheNextComes)
{
    const struct {
        const char* name;
        // Order counts: a Started report after kCheckNow reads "Checking", but without the request
        // it leaves an earlier outcome standing.
        std::vector<Event> events;
        std::int64_t now;
        QString text;
    } cases[] = {
        {"nothing yet", {}, At(14, 5), QStringLiteral("Checking news.example\u2026")},
        {"the first check runs",
         {Report(Started(At(14, 5)))},
         At(14, 5),
         QStringLiteral("Checking news.example\u2026")},
        {"a good check",
         {Report(Started(At(14, 5))), Report(Good(At(14, 5))), Rows(20)},
         At(14, 6),
         QStringLiteral("Checked 14:05 \u00b7 20 headlines \u00b7 next check 14:15")},
        {"one headline",
         {Report(Good(At(14, 5))), Rows(1)},
         At(14, 6),
         QStringLiteral("Checked 14:05 \u00b7 1 headline \u00b7 next check 14:15")},
        {"none",
         {Report(Good(At(14, 5)))},
         At(14, 6),
         QStringLiteral("Checked 14:05 \u00b7 0 headlines \u00b7 next check 14:15")},
        {"the rows of the current list, as a filter leaves them",
         {Report(Good(At(14, 5))), Rows(25), Rows(24)},
         At(14, 6),
         QStringLiteral("Checked 14:05 \u00b7 24 headlines \u00b7 next check 14:15")},
        {"a failed check",
         {Report(Bad(At(13, 55), "connection refused"))},
         At(13, 56),
         QStringLiteral("Cannot reach news.example: connection refused (since 13:55) \u00b7 next try 14:05")},
        {"a failure at the proxy names the proxy",
         {Report(BadAtProxy(At(13, 55), "connection refused"))},
         At(13, 56),
         QStringLiteral(
             "Cannot reach the proxy proxy.example: connection refused (since 13:55) \u00b7 next try 14:05")},
        {"one run of failures, at the proxy, then at the site",
         {Report(BadAtProxy(At(13, 55), "connection lost")), Report(Bad(At(14, 5), "timed out"))},
         At(14, 6),
         QStringLiteral("Cannot reach news.example: timed out (since 13:55) \u00b7 next try 14:15")},
        {"failing since the first of a run",
         {Report(Bad(At(13, 55), "connection refused")), Report(Bad(At(14, 5), "timed out"))},
         At(14, 6),
         QStringLiteral("Cannot reach news.example: timed out (since 13:55) \u00b7 next try 14:15")},
        {"a good check ends the run",
         {Report(Bad(At(13, 45), "HTTP 503")), Report(Good(At(13, 55))), Report(Bad(At(14, 5), "TLS error"))},
         At(14, 6),
         QStringLiteral("Cannot reach news.example: TLS error (since 14:05) \u00b7 next try 14:15")},
        {"a scheduled check keeps the last outcome in view",
         {Report(Good(At(14, 5))), Rows(20), Report(Started(At(14, 15)))},
         At(14, 15),
         QStringLiteral("Checked 14:05 \u00b7 20 headlines \u00b7 next check 14:15")},
        {"a requested check runs",
         {Report(Good(At(14, 5))), kCheckNow, Report(Started(At(14, 7)))},
         At(14, 7),
         QStringLiteral("Checking news.example\u2026")},
        {"a requested check ends",
         {Report(Good(At(14, 5))), kCheckNow, Report(Started(At(14, 7))), Report(Good(At(14, 7))), Rows(21)},
         At(14, 8),
         QStringLiteral("Checked 14:07 \u00b7 21 headlines \u00b7 next check 14:17")},
        {"a request keeps the run of failures",
         {Report(Bad(At(13, 55), "host not found")), kCheckNow, Report(Bad(At(13, 58), "host not found"))},
         At(13, 59),
         QStringLiteral("Cannot reach news.example: host not found (since 13:55) \u00b7 next try 14:08")},
        {"a shorter interval moves the next check at once",
         {Report(Good(At(14, 5))), Interval(5)},
         At(14, 6),
         QStringLiteral("Checked 14:05 \u00b7 0 headlines \u00b7 next check 14:10")},
        {"a longer one too",
         {Report(Bad(At(14, 5), "timed out")), Interval(60)},
         At(14, 6),
         QStringLiteral("Cannot reach news.example: timed out (since 14:05) \u00b7 next try 15:05")},
        {"an interval shorter than the time since the check: due now",
         {Report(Good(At(14, 5))), Interval(5)},
         At(14, 12),
         QStringLiteral("Checked 14:05 \u00b7 0 headlines \u00b7 next check 14:12")},
        {"a check overdue after a sleep is due now, not in the past",
         {Report(Good(At(14, 5)))},
         At(22, 0),
         QStringLiteral("Checked 14:05 \u00b7 0 headlines \u00b7 next check 22:00")},
        {"a try overdue too",
         {Report(Bad(At(14, 5), "host not found"))},
         At(22, 0),
         QStringLiteral("Cannot reach news.example: host not found (since 14:05) \u00b7 next try 22:00")},
        {"offline and failing",
         {Network(NetworkReach::Unreachable), Report(Bad(At(13, 55), "connection refused"))},
         At(13, 56),
         QStringLiteral("Offline: waiting for the network (since 13:55)")},
        {"offline since the run of failures began",
         {Report(Bad(At(13, 55), "connection refused")), Network(NetworkReach::Unreachable),
          Report(Bad(At(14, 5), "host not found"))},
         At(14, 6),
         QStringLiteral("Offline: waiting for the network (since 13:55)")},
        {"going offline after a failure",
         {Report(Bad(At(13, 55), "timed out")), Network(NetworkReach::Unreachable)},
         At(13, 56),
         QStringLiteral("Offline: waiting for the network (since 13:55)")},
        {"offline, yet the check went through",
         {Network(NetworkReach::Unreachable), Report(Good(At(14, 5))), Rows(3)},
         At(14, 6),
         QStringLiteral("Checked 14:05 \u00b7 3 headlines \u00b7 next check 14:15")},
        {"the network back, the site still failing",
         {Network(NetworkReach::Unreachable), Report(Bad(At(13, 55), "timed out")), Network(NetworkReach::Reachable)},
         At(13, 56),
         QStringLiteral("Cannot reach news.example: timed out (since 13:55) \u00b7 next try 14:05")},
        {"an unknown reach is not offline",
         {Network(NetworkReach::Unknown), Report(Bad(At(13, 55), "host not found"))},
         At(13, 56),
         QStringLiteral("Cannot reach news.example: host not found (since 13:55) \u00b7 next try 14:05")},
        {"offline while a requested check runs",
         {Network(NetworkReach::Unreachable), Report(Bad(At(13, 55), "host not found")), kCheckNow},
         At(13, 56),
         QStringLiteral("Checking news.example\u2026")},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure message, since all cases share one EXPECT_EQ line. A
        // failed expectation does not stop the loop, so one run lists every broken case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(After(c.events).Text(c.now), c.text);
    }
}

// The count is above 999 so that the locale's digit grouping shows, and the time is after noon so
// that a 12-hour clock differs from a 24-hour one.
TEST(CheckStatusTest, WritesTimesAndCountsInTheGivenLocale)
{
    const CheckStatus status =
        After({Report(Good(At(14, 5))), Rows(1234)}, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(status.Text(At(14, 6)),
              QStringLiteral("Checked 2:05 PM \u00b7 1,234 headlines \u00b7 next check 2:15 PM"));
}

// Until the next check is due its time stands still, so the answer is the distance to it: due
// 14:15, seen at 14:06, gives 540 seconds. From that moment on the line shows now itself, and the
// answer is 1, also at 14:15 exactly, where the plain difference would be 0.
TEST(CheckStatusTest, TheLineMovesWithTheClockOnlyOnceItsNextCheckIsDue)
{
    const struct {
        const char* name;
        std::vector<Event> events;
        std::int64_t now;
        // Empty when the line names no time ahead, as while checking or offline; the "since" time
        // of an offline line does not count, as it stays put.
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"nothing yet", {}, At(14, 5), std::nullopt},
        {"the next check ahead", {Report(Good(At(14, 5)))}, At(14, 6), 9 * 60},
        {"the next try ahead", {Report(Bad(At(14, 5), "timed out"))}, At(14, 14), 60},
        {"due now", {Report(Good(At(14, 5)))}, At(14, 15), 1},
        {"overdue: the time shown is now's", {Report(Good(At(14, 5)))}, At(22, 0), 1},
        {"a requested check runs", {Report(Good(At(14, 5))), kCheckNow}, At(14, 6), std::nullopt},
        {"offline names no time ahead",
         {Network(NetworkReach::Unreachable), Report(Bad(At(14, 5), "host not found"))},
         At(14, 6),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optionals, so an empty answer matches only nullopt and would not pass for 0
        // seconds.
        EXPECT_EQ(After(c.events).SecondsUntilTimeMoves(c.now), c.seconds);
    }
}

}  // namespace
