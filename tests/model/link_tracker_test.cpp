/*
 * Follows links through LinkTracker from the first page to their removal. TakePage adds unknown
 * headlines and marks those that left, MarkOpened marks links by address, and RunPass then applies
 * filters and ages, posts its reports to a sink and purges what is finished. Most tests feed pages
 * built by the Page helper, run Pass and compare the Summary of the posts and the remaining list.
 * Time comes from a manual clock, so ages are exact. The last tests cover Restore, which takes up
 * links kept from an earlier run, and TakeChanged, which reports and resets the change flag.
 */
#include "common/messages.h"
#include "model/link_tracker.h"
#include "support/tracking_support.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

const std::string kBase = "http://news.test/";

class LinkTrackerTest : public ::testing::Test {
protected:
    LinkTrackerTest() { options.SetDefaults(); }

    // Runs one pass and returns what it reported.
    std::vector<PassPost> Pass()
    {
        // A new sink for each pass, so the result holds the posts of this pass alone. The explicit
        // move is needed because a member of a local object is not moved from on return by itself.
        RecordingSink sink;
        tracker.RunPass(options, filterLock, sink);
        return std::move(sink.posts);
    }

    // Finds the first link with this headline, which matters when a first page brought duplicates.
    // The reference points into the tracker's list, so use it before the next call that alters the
    // list. A missing headline throws and so fails the test.
    const LinkItem& Tracked(const std::string& headline) const
    {
        for (const LinkItem& link : tracker.Links()) {
            if (link.headline == headline)
                return link;
        }
        throw std::runtime_error("not tracked: " + headline);
    }

    // Each report as its kind ("archived", "archive", "show") and headlines.
    static std::vector<std::pair<std::string, Strings>> Summary(const std::vector<PassPost>& posts)
    {
        std::vector<std::pair<std::string, Strings>> summary;
        for (const PassPost& post : posts) {
            // The archive target is checked before the message id, since the target alone decides
            // that kind. A post that fits no branch stays "other" and makes the comparison fail
            // instead of vanishing.
            std::string kind = "other";
            if (post.target == PassPost::Archive)
                kind = "archive";
            else if (post.id == WM_SHOW_CURRENT)
                kind = "show";
            else if (post.id == WM_LINKS_ARCHIVED)
                kind = "archived";
            summary.emplace_back(kind, Headlines(post.links));
        }
        return summary;
    }

    // Must stay above the tracker: members are built in the order they are declared, and the
    // tracker's initialiser calls clock.AsClock().
    ManualClock clock;
    LinkTracker tracker{kBase, clock.AsClock()};
    CAppOptions options;
    std::mutex filterLock;
};

TEST_F(LinkTrackerTest, TheFirstPageIsTakenWholeAndLaterPagesAddOnlyUnknownHeadlines)
{
    // The first page keeps both links named "X" but drops the one without a headline.
    tracker.TakePage(Page({{"/x1", "X"}, {"y", "Y"}, {"/x2", "X"}, {"/nothing", ""}}));
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"X", "Y", "X"}));
    for (const LinkItem& link : tracker.Links()) {
        EXPECT_EQ(link.isNew, 1);
        EXPECT_EQ(link.gone, 0);
        EXPECT_EQ(link.state, LINK_CURRENT);
        EXPECT_EQ(link.firstSeen, clock.Now());
    }
    EXPECT_EQ(tracker.Links()[1].url, kBase + "y");

    // The same page again adds nothing, and neither "X" may be marked gone although they share one
    // headline.
    tracker.TakePage(Page({{"/x1", "X"}, {"y", "Y"}, {"/x2", "X"}}));
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"X", "Y", "X"}));
    for (const LinkItem& link : tracker.Links())
        EXPECT_EQ(link.gone, 0);

    clock.Advance(60);
    // On a later page a headline counts once: "Z" is unknown at /z1 and is added, and by /z2 it is
    // known. Its firstSeen is the time of this page, a minute after the others.
    tracker.TakePage(Page({{"/x1", "X"}, {"y", "Y"}, {"/z1", "Z"}, {"/z2", "Z"}, {"/e", ""}}));
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"X", "Y", "X", "Z"}));
    EXPECT_EQ(Tracked("Z").url, kBase + "z1");
    EXPECT_EQ(Tracked("Z").firstSeen, clock.Now());
}

TEST_F(LinkTrackerTest, ALinkIsItsHeadline)
{
    tracker.TakePage(Page({{"/a", "A"}, {"/b", "B"}}));
    Pass();
    // A moved to another address; B's headline was rewritten.
    tracker.TakePage(Page({{"/a-moved", "A"}, {"/b", "B, updated"}}));
    // The address stays the one first seen, because a known headline is not added or updated
    // again.
    EXPECT_EQ(Tracked("A").url, kBase + "a");
    EXPECT_EQ(Tracked("A").gone, 0);
    EXPECT_EQ(Tracked("B").gone, 1);
    EXPECT_EQ(Tracked("B").state, LINK_ARCHIVE_PENDING);
    EXPECT_EQ(Tracked("B, updated").isNew, 1);
}

TEST_F(LinkTrackerTest, ALinkThatLeftAndCameBackBeforeThePassStillGoesToTheArchive)
{
    tracker.TakePage(Page({{"/a", "A"}, {"/b", "B"}}));
    Pass();
    tracker.TakePage(Page({{"/a", "A"}}));
    // The return clears gone but not the pending state, so the hand-over decided when "B" left
    // still takes place.
    tracker.TakePage(Page({{"/a", "A"}, {"/b", "B"}}));
    EXPECT_EQ(Tracked("B").gone, 0);
    EXPECT_EQ(Tracked("B").state, LINK_ARCHIVE_PENDING);

    EXPECT_EQ(Summary(Pass()), (std::vector<std::pair<std::string, Strings>>{{"archived", {"B"}}, {"archive", {"B"}}}));
    // Still on the page: it stays, archived, and is not taken for new.
    EXPECT_EQ(Tracked("B").state, LINK_ARCHIVED);
    tracker.TakePage(Page({{"/a", "A"}, {"/b", "B"}}));
    // "B" is still in the list, so its headline is known and this page adds nothing to announce.
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"A", "B"}));
}

TEST_F(LinkTrackerTest, AnOpenedLinkThatLaterLeavesReachesTheArchiveOnce)
{
    tracker.TakePage(Page({{"/a", "A"}, {"/shared", "B"}, {"/shared", "C"}, {"/d", "D"}}));
    Pass();
    // Openings match by address, not headline. The shared address marks both "B" and "C", while
    // the second entry marks nothing, even though its headline is that of a tracked link.
    tracker.MarkOpened(Page({{kBase + "shared", "whatever"}, {kBase + "unknown", "A"}}));
    EXPECT_EQ(Summary(Pass()),
              (std::vector<std::pair<std::string, Strings>>{{"archived", {"B", "C"}}, {"archive", {"B", "C"}}}));

    tracker.TakePage(Page({{"/a", "A"}, {"/d", "D"}}));
    // Leaving sets gone but does not turn an archived link back to pending, which would archive it
    // a second time. The next pass therefore removes "B" and "C" without a post.
    EXPECT_EQ(Tracked("B").gone, 1);
    EXPECT_EQ(Tracked("B").state, LINK_ARCHIVED);
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"A", "D"}));
}

TEST_F(LinkTrackerTest, AnEmptyPageSendsEverythingAwayAndTheNextPageIsAllNew)
{
    tracker.TakePage(Page({{"/a", "A"}, {"/b", "B"}}));
    Pass();
    // An empty page is taken as a real page on which no link is left, so both links become gone
    // and pending.
    tracker.TakePage(CLinkArray());
    const auto posts = Pass();
    EXPECT_EQ(Summary(posts),
              (std::vector<std::pair<std::string, Strings>>{{"archived", {"A", "B"}}, {"archive", {"A", "B"}}}));
    // posts[1] is the post to the archive. Its links carry the marks they had before the pass
    // changed or removed them.
    for (const LinkItem& link : posts[1].links) {
        EXPECT_EQ(link.state, LINK_ARCHIVE_PENDING) << "handed over as they were";
        EXPECT_EQ(link.gone, 1);
        EXPECT_EQ(link.isNew, 0);
    }
    EXPECT_EQ(tracker.Links().GetSize(), 0);

    // After the purge no headline is known any more, so the same links are announced as new.
    tracker.TakePage(Page({{"/a", "A"}, {"/b", "B"}}));
    EXPECT_EQ(Summary(Pass()), (std::vector<std::pair<std::string, Strings>>{{"show", {"A", "B"}}}));
}

TEST_F(LinkTrackerTest, OnePassReportsInItsFixedOrder)
{
    tracker.TakePage(Page({{"/shown", "Shown"}, {"/p1", "P1"}, {"/p2", "P2"}, {"/p3", "P3"}, {"/keep", "Keep"}}));
    Pass();
    tracker.TakePage(
        Page({{"/shown", "Shown"}, {"/p2", "P2"}, {"/keep", "Keep"}, {"/new", "New"}, {"/hidden", "Hidden"}}));
    tracker.MarkOpened(Page({{kBase + "p2", ""}}));
    // The two filters hit links at different stages. "Shown" was announced by the earlier pass, so
    // its removal is reported as archived, though it is not sent to the archive. "Hidden" is still
    // new, so it goes without any report.
    options.Filters = {{FILTER_HEADLINE, "Shown"}, {FILTER_URL, kBase + "hidden"}};

    const auto posts = Pass();
    EXPECT_EQ(Summary(posts), (std::vector<std::pair<std::string, Strings>>{
                                  {"archived", {"Shown"}},
                                  {"archived", {"P1", "P2", "P3"}},
                                  {"archive", {"P1", "P2", "P3"}},
                                  {"show", {"New"}},
                              }));
    // Compared before std::equal, which takes its length from the first range and would read past
    // a shorter second one.
    EXPECT_EQ(posts[1].links.GetSize(), posts[2].links.GetSize());
    EXPECT_TRUE(std::equal(posts[1].links.begin(), posts[1].links.end(), posts[2].links.begin()));
    // The posted copy still carries the new mark, although announcing clears it in the tracker's
    // list.
    EXPECT_EQ(posts[3].links[0].isNew, 1);
    // P1 and P3 left the page and go; P2 was opened but is still there.
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"P2", "Keep", "New"}));
    EXPECT_TRUE(Pass().empty()) << "a pass in which nothing changes posts nothing";
}

struct FilterCase {
    FilterItem filter;
    bool removes;
};

TEST_F(LinkTrackerTest, FiltersMatchWholeStringsExactly)
{
    const FilterCase cases[] = {
        {{FILTER_HEADLINE, "Storm warning"}, true},
        {{FILTER_HEADLINE, "storm warning"}, false},
        {{FILTER_HEADLINE, "Storm"}, false},
        {{FILTER_HEADLINE, kBase + "storm"}, false},
        {{FILTER_URL, kBase + "storm"}, true},
        {{FILTER_URL, "/storm"}, false},
        {{FILTER_URL, "Storm warning"}, false},
        {{2, "Storm warning"}, false},
        {{FILTER_HEADLINE, ""}, false},
    };
    for (const FilterCase& c : cases) {
        LinkTracker fresh(kBase, clock.AsClock());
        fresh.TakePage(Page({{"/storm", "Storm warning"}, {"/calm", "Calm"}}));
        RecordingSink sink;
        // This pass runs without filters and announces both links. Removing "Storm warning" in the
        // second pass then causes a post of its own, which makes two in the sink; a filter that
        // does not match leaves one.
        fresh.RunPass(options, filterLock, sink);
        options.Filters = {c.filter};
        fresh.RunPass(options, filterLock, sink);
        options.Filters.clear();
        EXPECT_EQ(Headlines(fresh.Links()), c.removes ? Strings{"Calm"} : (Strings{"Storm warning", "Calm"}))
            << "filter type " << c.filter.type << " \"" << c.filter.value << "\"";
        EXPECT_EQ(sink.posts.size(), c.removes ? 2u : 1u);
    }
}

TEST_F(LinkTrackerTest, AHeadlineFilterMatchesTheStoredBytesOrTheTextAsItReads)
{
    const std::string stored = "Fear &amp; Greed\xe2\x80\xae";
    // The stored text reads as "Fear & Greed": the reference is decoded and the unpaired mark
    // dropped. A filter matches that or the stored bytes in full; the two half-way forms match
    // neither. The list itself goes on holding the stored bytes, as "Calm &lt;" shows.
    const FilterCase cases[] = {
        {{FILTER_HEADLINE, stored}, true},
        {{FILTER_HEADLINE, "Fear & Greed"}, true},
        {{FILTER_HEADLINE, "Fear &amp; Greed"}, false},
        {{FILTER_HEADLINE, "Fear & Greed\xe2\x80\xae"}, false},
        {{FILTER_URL, "Fear & Greed"}, false},
    };
    for (const FilterCase& c : cases) {
        LinkTracker fresh(kBase, clock.AsClock());
        fresh.TakePage(Page({{"/fear", stored}, {"/calm", "Calm &lt;"}}));
        RecordingSink sink;
        options.Filters = {c.filter};
        fresh.RunPass(options, filterLock, sink);
        options.Filters.clear();
        EXPECT_EQ(Headlines(fresh.Links()), c.removes ? Strings{"Calm &lt;"} : (Strings{stored, "Calm &lt;"}))
            << "filter \"" << c.filter.value << "\"";
    }
}

TEST_F(LinkTrackerTest, AFilteredNewLinkIsNeverAnnouncedNorArchived)
{
    // Set before the first pass, so the link is removed while it is still new and nobody has been
    // told of it.
    options.Filters = {{FILTER_HEADLINE, "Unwanted"}};
    tracker.TakePage(Page({{"/u", "Unwanted"}, {"/w", "Wanted"}}));
    EXPECT_EQ(Summary(Pass()), (std::vector<std::pair<std::string, Strings>>{{"show", {"Wanted"}}}));
    // Still on the page: added again as new, removed again before it is shown.
    tracker.TakePage(Page({{"/u", "Unwanted"}, {"/w", "Wanted"}}));
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(Headlines(tracker.Links()), Strings{"Wanted"});
}

struct AgeCase {
    std::int32_t autoArchive;
    std::int32_t archiveTime;
    std::int32_t archiveUnits;
    std::int64_t ageSeconds;
    bool handedOver;
};

TEST_F(LinkTrackerTest, LinksOlderThanTheArchiveAgeAreHandedOverInTheSamePass)
{
    // The limit is inclusive: 4 hours are 14,400 seconds, and one second less is too young. The
    // unit 7 counts as minutes, so 30 of them end at 1800 seconds. Ages are taken in whole minutes
    // rounded toward zero: with a limit of 0, -59 seconds is minute 0 and due, while -60 is minute
    // -1 and not. Of the values 0, 1 and 2 for AutoArchive, 1 alone turns the hand-over on.
    const AgeCase cases[] = {
        {1, 4, UNITS_HOURS, 14'399, false},
        {1, 4, UNITS_HOURS, 14'400, true},
        {1, 1, UNITS_DAYS, 1440 * 60 - 1, false},
        {1, 1, UNITS_DAYS, 1440 * 60, true},
        {1, 30, UNITS_MINUTES, 1799, false},
        {1, 30, UNITS_MINUTES, 1800, true},
        {1, 30, 7, 1800, true},
        {1, 4, UNITS_HOURS, -14'400, false},
        {1, 0, UNITS_MINUTES, -59, true},
        {1, 0, UNITS_MINUTES, -60, false},
        {0, 4, UNITS_HOURS, 100'000'000, false},
        {2, 4, UNITS_HOURS, 100'000'000, false},
    };
    for (const AgeCase& c : cases) {
        ManualClock at;
        LinkTracker fresh(kBase, at.AsClock());
        fresh.TakePage(Page({{"/a", "A"}}));
        RecordingSink sink;
        options.AutoArchive = c.autoArchive;
        options.ArchiveTime = c.archiveTime;
        options.ArchiveUnits = c.archiveUnits;
        at.Advance(c.ageSeconds);
        fresh.RunPass(options, filterLock, sink);
        // The link is new, so a pass that does not hand it over starts with the "show" post.
        // Archive reports come before that one, which is why looking at the first post is enough.
        const bool handedOver = !sink.posts.empty() && sink.posts.front().id == WM_LINKS_ARCHIVED;
        EXPECT_EQ(handedOver, c.handedOver) << "auto " << c.autoArchive << ", time " << c.archiveTime << ", units "
                                            << c.archiveUnits << ", age " << c.ageSeconds;
    }
}

LinkItem Kept(std::string headline, std::int32_t state, std::int64_t firstSeen, std::uint8_t isNew = 0)
{
    LinkItem link;
    // Must come before the next assignment, which moves the headline away and leaves the parameter
    // unspecified.
    link.url = kBase + headline;
    link.headline = std::move(headline);
    link.isNew = isNew;
    link.state = state;
    link.firstSeen = firstSeen;
    return link;
}

TEST_F(LinkTrackerTest, KeptLinksGoOnAfterARestartWithoutBeingNewOrArchivedTwice)
{
    const std::int64_t earlier = clock.Now() - 7200;
    const std::int64_t later = clock.Now() - 600;
    CLinkArray kept;
    // One link for each case Restore must settle: the three known states, two ages, a leftover new
    // mark, the unknown state 7 and an empty headline.
    for (const LinkItem& link :
         {Kept("Left", LINK_CURRENT, earlier), Kept("Opened", LINK_ARCHIVED, earlier),
          Kept("Due", LINK_ARCHIVE_PENDING, earlier), Kept("Later", LINK_CURRENT, later),
          Kept("Unannounced", LINK_CURRENT, later, 1), Kept("Odd state", 7, earlier), Kept("", LINK_CURRENT, earlier)})
        kept.Add(link);

    const CLinkArray shown = tracker.Restore(kept);
    // The links to show come newest first, so the two seen 600 seconds ago precede those seen 7200
    // seconds ago, and equal times keep their kept order. "Opened" is tracked but not shown
    // because it is archived, and the link without a headline is dropped.
    EXPECT_EQ(Headlines(shown), (Strings{"Later", "Unannounced", "Left", "Due", "Odd state"}));
    // Restoring alone is no change, as the list still says what was kept.
    EXPECT_FALSE(tracker.TakeChanged());
    for (const LinkItem& link : tracker.Links())
        EXPECT_EQ(link.isNew, 0) << link.headline;
    // A state the tracker does not know is read as current, so the link takes the normal way to
    // the archive later.
    EXPECT_EQ(Tracked("Odd state").state, LINK_CURRENT);

    // The first page is reconciled like any later one: what left it goes to
    // the archive once, what stayed is not new, an archived link stays
    // archived.
    tracker.TakePage(
        Page({{"/Opened", "Opened"}, {"/Later", "Later"}, {"/Unannounced", "Unannounced"}, {"/Fresh", "Fresh"}}));
    EXPECT_TRUE(tracker.TakeChanged());
    EXPECT_EQ(Summary(Pass()), (std::vector<std::pair<std::string, Strings>>{
                                   {"archived", {"Left", "Due", "Odd state"}},
                                   {"archive", {"Left", "Due", "Odd state"}},
                                   {"show", {"Fresh"}},
                               }));
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"Opened", "Later", "Unannounced", "Fresh"}));
    EXPECT_EQ(Tracked("Opened").state, LINK_ARCHIVED);
    // The time comes from the kept record, so a restart does not make a link younger.
    EXPECT_EQ(Tracked("Later").firstSeen, later);

    // "Opened" leaves now. It was archived before the restart, so the pass removes it without a
    // post.
    tracker.TakePage(Page({{"/Later", "Later"}, {"/Unannounced", "Unannounced"}, {"/Fresh", "Fresh"}}));
    EXPECT_EQ(Summary(Pass()), (std::vector<std::pair<std::string, Strings>>{}));
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"Later", "Unannounced", "Fresh"}));
}

TEST_F(LinkTrackerTest, NothingKeptLeavesTheFirstPageTakenWhole)
{
    // Restoring an empty list does not count as having seen a page. Otherwise the second "X" below
    // would be dropped as a known headline.
    EXPECT_EQ(tracker.Restore(CLinkArray()).GetSize(), 0);
    tracker.TakePage(Page({{"/x1", "X"}, {"y", "Y"}, {"/x2", "X"}}));
    EXPECT_EQ(Headlines(tracker.Links()), (Strings{"X", "Y", "X"}));
}

TEST_F(LinkTrackerTest, OnlyWhatChangesTheListOrAMarkCountsAsAChange)
{
    tracker.TakePage(Page({{"/a", "A"}, {"/b", "B"}}));
    // Asking also resets the flag, so each later check covers what happened since the one before.
    EXPECT_TRUE(tracker.TakeChanged());
    Pass();
    EXPECT_TRUE(tracker.TakeChanged()) << "announcing clears the new marks";

    tracker.TakePage(Page({{"/a", "A"}, {"/b", "B"}}));
    Pass();
    // The headline is that of a tracked link but the address is not, so nothing is marked and the
    // flag stays down.
    tracker.MarkOpened(Page({{kBase + "unknown", "A"}}));
    EXPECT_FALSE(tracker.TakeChanged()) << "the same page, a pass with nothing to do, an unknown opening";

    tracker.MarkOpened(Page({{kBase + "a", "A"}}));
    EXPECT_TRUE(tracker.TakeChanged());
    // The opening left "A" pending. This pass hands it over and sets it to archived, which is a
    // change although the list keeps its length.
    Pass();
    EXPECT_TRUE(tracker.TakeChanged()) << "the hand-off";
    tracker.TakePage(Page({{"/b", "B"}}));
    EXPECT_TRUE(tracker.TakeChanged()) << "a link left";
    // "A" is archived and gone, so this pass posts nothing for it but takes it out of the list.
    // The flag must not depend on whether something was posted.
    Pass();
    EXPECT_TRUE(tracker.TakeChanged()) << "the purge";
}

}  // namespace
