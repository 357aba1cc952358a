/*
 * Runs LinkTracker and LiteralTracker side by side through random sessions of pages, openings and
 * passes, and requires equal reports from each pass and equal lists after each step. RandomSession
 * draws the inputs from a generator with a given start state, so a failing session can be run
 * again from the number in the trace. Both trackers read one clock and get the same drawn values;
 * drawing separately for each would make the comparison meaningless.
 */
#include "literal_tracker.h"
#include "model/link_tracker.h"
#include "support/tracking_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <random>
#include <string>

namespace {

const std::string kBase = "http://news.test/";

// Random pages drawn from a small pool of headlines and addresses, so that
// duplicates, returns, shared addresses and empty headlines are common.
class RandomSession {
public:
    explicit RandomSession(std::uint32_t rngState) : m_random(rngState) {}

    CLinkArray RandomPage()
    {
        CLinkArray page;
        const int size = Pick(0, 12);
        for (int i = 0; i < size; ++i)
            page.Add(LinkItem{RandomUrl(), RandomHeadline()});
        return page;
    }

    CLinkArray RandomOpened()
    {
        CLinkArray opened;
        // Written in full, because an opening is matched against the completed addresses in the
        // list.
        opened.Add(LinkItem{kBase + "u" + std::to_string(Pick(0, 7)), RandomHeadline()});
        return opened;
    }

    void RandomSettings(CAppOptions& options)
    {
        options.AutoArchive = Pick(0, 3) == 0 ? 0 : 1;
        options.ArchiveTime = Pick(0, 3);
        options.ArchiveUnits = Pick(0, 3);
        options.Filters.clear();
        for (int i = Pick(0, 2); i > 0; --i) {
            // The draw can give 2, a type that matches nothing, so unknown filter types are
            // covered too.
            const std::int32_t type = Pick(0, 2);
            options.Filters.push_back(
                {type, type == FILTER_URL ? kBase + "u" + std::to_string(Pick(0, 7)) : RandomHeadline()});
        }
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::string RandomHeadline()
    {
        const int n = Pick(0, 9);
        return n == 0 ? std::string() : "H" + std::to_string(n);
    }

    std::string RandomUrl()
    {
        const std::string path = "u" + std::to_string(Pick(0, 7));
        switch (Pick(0, 3)) {
        case 0:
            return "/" + path;
        case 1:
            return path;
        case 2:
            return "//news.test/" + path;
        default:
            return kBase + path;
        }
    }

    std::mt19937 m_random;
};

TEST(LinkTrackerIndex, GivesWhatScanningTheListGivesOnRandomSessions)
{
    for (std::uint32_t rngState = 1; rngState <= 300; ++rngState) {
        SCOPED_TRACE("rng state " + std::to_string(rngState));
        RandomSession session(rngState);
        ManualClock clock;
        LinkTracker ours(kBase, clock.AsClock());
        LiteralTracker literal(kBase, clock.AsClock());
        CAppOptions options;
        std::mutex filterLock;

        for (int step = 0; step < 80; ++step) {
            // Steps of 0 to 3 minutes suit archive times of 0 to 3: with minutes as the unit,
            // links cross the age limit during a session.
            clock.Advance(session.Pick(0, 3) * 60);
            // Pages take three draws in six, openings one and passes two, so several changes can
            // pile up before a pass handles them.
            switch (session.Pick(0, 5)) {
            case 0:
            case 1:
            case 2: {
                const CLinkArray page = session.RandomPage();
                ours.TakePage(page);
                literal.TakePage(page);
                break;
            }
            case 3: {
                const CLinkArray opened = session.RandomOpened();
                ours.MarkOpened(opened);
                literal.MarkOpened(opened);
                break;
            }
            default: {
                session.RandomSettings(options);
                RecordingSink oursSink;
                RecordingSink literalSink;
                ours.RunPass(options, filterLock, oursSink);
                literal.RunPass(options, filterLock, literalSink);
                ASSERT_EQ(oursSink.posts, literalSink.posts) << "step " << step;
                break;
            }
            }
            // The sizes must match first, because this form of std::equal reads as many elements
            // from the second list as the first one has.
            ASSERT_EQ(ours.Links().GetSize(), literal.Links().GetSize()) << "step " << step;
            ASSERT_TRUE(std::equal(ours.Links().begin(), ours.Links().end(), literal.Links().begin()))
                << "step " << step;
        }
    }
}

}  // namespace
