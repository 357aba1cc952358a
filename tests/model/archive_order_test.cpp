#include "model/archive_order.h"

#include "model/case_folding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The orders as their definition reads: a stable sort of the links newest
// first.
std::vector<std::int32_t> NewestFirst(std::int32_t count)
{
    std::vector<std::int32_t> links(static_cast<std::size_t>(count));
    std::iota(links.rbegin(), links.rend(), 0);
    return links;
}

std::vector<std::int32_t> ByHeadlineAsDefined(const std::vector<std::string>& headlines, bool ascending)
{
    std::vector<std::int32_t> links = NewestFirst(static_cast<std::int32_t>(headlines.size()));
    std::stable_sort(links.begin(), links.end(), [&](std::int32_t a, std::int32_t b) {
        const int order = CompareFolded(headlines[static_cast<std::size_t>(a)], headlines[static_cast<std::size_t>(b)]);
        return ascending ? order < 0 : order > 0;
    });
    return links;
}

// Headlines that share long beginnings, some beyond every eight-byte
// chunk, differ in case or only near their end, hold letters beyond ASCII,
// bytes that are not UTF-8 and zero bytes, and repeat.
std::vector<std::string> Headlines()
{
    const std::vector<std::string> starts = {"",
                                             "Government announces ",
                                             "GOVERNMENT ANNOUNCES ",
                                             "Caf\xc3\xa9 ",
                                             "CAF\xc3\x89 ",
                                             "caf\xe9 ",
                                             std::string("a\0", 2),
                                             "Z"};
    const std::vector<std::string> ends = {"",
                                           "new plan",
                                           "new plan for the city council",
                                           "NEW PLAN",
                                           "\xc3\xa9t\xc3\xa9",
                                           "\xe2\x84\xaa",
                                           "\xf0\x9f\x8c\x8a",
                                           std::string("\0", 1)};
    std::vector<std::string> headlines;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& start : starts) {
            for (const std::string& end : ends)
                headlines.push_back(start + end + std::string(static_cast<std::size_t>(round), 'x'));
        }
    }
    // The same headlines again, so that every one has equals to keep in
    // order.
    const std::vector<std::string> once = headlines;
    headlines.insert(headlines.end(), once.begin(), once.end());
    return headlines;
}

TEST(ArchiveOrderTest, ByHeadlineIsTheStableSortOfTheNewestFirstByCaseFolding)
{
    const std::vector<std::string> headlines = Headlines();
    const HeadlineOf headlineOf = [&headlines](std::int32_t link) -> std::string_view {
        return headlines[static_cast<std::size_t>(link)];
    };
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        EXPECT_EQ(LinksByHeadline(static_cast<std::int32_t>(headlines.size()), headlineOf, ascending),
                  ByHeadlineAsDefined(headlines, ascending));
    }
    EXPECT_EQ(LinksByHeadline(0, headlineOf, true), std::vector<std::int32_t>{});
}

TEST(ArchiveOrderTest, ByFirstSeenSortsTimesOfEitherSignAndKeepsEqualOnesNewestFirst)
{
    const std::vector<std::int64_t> times = {300, std::numeric_limits<std::int64_t>::min(), 100, -5,
                                             300, std::numeric_limits<std::int64_t>::max(), 0,   100};
    const FirstSeenOf firstSeenOf = [&times](std::int32_t link) { return times[static_cast<std::size_t>(link)]; };
    EXPECT_EQ(LinksByFirstSeen(8, firstSeenOf, true), (std::vector<std::int32_t>{1, 3, 6, 7, 2, 4, 0, 5}));
    EXPECT_EQ(LinksByFirstSeen(8, firstSeenOf, false), (std::vector<std::int32_t>{5, 4, 0, 7, 2, 6, 3, 1}));
}

// A sort no longer wanted ends early: it reads no more texts once told,
// whether while it reads the first sixteen bytes of each or in a later
// round (the 26th time it asks, with 100,000 links).
TEST(ArchiveOrderTest, ASortToldToStopEndsWithoutReadingTheRest)
{
    constexpr std::int32_t kCount = 100'000;
    const struct {
        int asksUntilStopped;
        bool inTheFirstRound;  // else in the second, where the times are sorted
    } cases[] = {{1, true}, {3, true}, {26, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asksUntilStopped);
        int asks = 0;
        const SortStopped stopped = [&asks, &c] { return ++asks >= c.asksUntilStopped; };
        std::int32_t read = 0;
        const std::vector<std::int32_t> byHeadline = LinksByHeadline(
            kCount,
            [&read](std::int32_t) {
                ++read;
                return std::string_view("same headline, read again and again");
            },
            true, stopped);
        EXPECT_TRUE(byHeadline.empty());
        if (c.inTheFirstRound) {
            EXPECT_LT(read, kCount) << "read on after it was told";
        } else {
            EXPECT_EQ(read, kCount) << "read a further round after it was told";
        }
        asks = 0;
        read = 0;
        const std::vector<std::int32_t> byFirstSeen = LinksByFirstSeen(
            kCount, [&read](std::int32_t) { return std::int64_t{++read}; }, true, stopped);
        EXPECT_EQ(byFirstSeen.empty(), c.inTheFirstRound);
    }
}

}  // namespace
