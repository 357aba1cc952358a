/*
 * Runs RunArchiveSearch over small and large archives and compares the link numbers it returns, in
 * order. Each test fills an ArchiveSearch with a snapshot, a folded text and optional candidates,
 * sort or earlier result, and the pass hands back the found links, a newly made sort and whether
 * the file was lost. The snapshots come from links in memory or from a mapped file, since texts
 * are read differently from each. Links are numbered from the oldest, so newest first means
 * counting down.
 */
#include "model/archive_search.h"
#include "model/mapped_archive.h"
#include "support/archive_records.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Only the two texts matter to a search; the other fields are filler.
LinkItem Link(const std::string& url, const std::string& headline)
{
    return LinkItem{url, headline, 0, 0, LINK_ARCHIVED, 0};
}

ArchiveSearch SearchFor(const char* text, ArchiveSnapshot archive)
{
    ArchiveSearch search;
    // This copy of the snapshot has to be made before the next line moves the archive away. The
    // headlines and the search then look at the same links.
    search.readable = std::make_shared<LazyReadableHeadlines>(archive);
    search.archive = std::move(archive);
    search.search = FoldedSearch(QString::fromUtf8(text));
    return search;
}

// Oldest first: numbered 0 to 3.
const std::vector<LinkItem> kLinks = {Link("http://n.test/a", "Fear &amp; Greed"), Link("http://n.test/b", "Storm"),
                                      Link("http://n.test/fear", "Calm"), Link("http://n.test/d", "Fog")};

TEST(ArchiveSearch, FindsTheCandidatesWhoseHeadlineAsItReadsOrAddressHoldsTheText)
{
    // Without candidates every link is searched. "fear" finds link 2 by its address and link 0 by
    // its headline, newest first. With the candidates 0, 3, 1, 2, the text "f" drops only 1, whose
    // headline and address have no f, and keeps the order given: 0, 3, 2.
    const struct {
        const char* what;
        const char* text;
        std::shared_ptr<const std::vector<std::int32_t>> candidates;
        std::vector<std::int32_t> found;
    } cases[] = {
        {"every link, newest first", "fear", nullptr, {2, 0}},
        {"the headline as it reads", "fear & greed", nullptr, {0}},
        {"not its stored bytes", "amp;", nullptr, {}},
        {"candidates, in their order",
         "f",
         std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{0, 3, 1, 2}),
         {0, 3, 2}},
    };
    for (const auto& c : cases) {
        ArchiveSearch search = SearchFor(c.text, ArchiveSnapshot(kLinks));
        search.candidates = c.candidates;
        const std::optional<ArchiveSearchResult> found = RunArchiveSearch(search);
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->links, c.found) << c.what;
        EXPECT_FALSE(found->lost) << c.what;
    }
}

TEST(ArchiveSearch, ASearchTypedOverStopsAndOneOverACutFileSaysSo)
{
    ArchiveSearch typedOver = SearchFor("f", ArchiveSnapshot(kLinks));
    typedOver.generation = 3;
    // The latest generation, 4, is past this search's 3, so a newer search has been asked for and
    // the pass returns no result at all.
    typedOver.latest = std::make_shared<const std::atomic<std::uint64_t>>(4);
    EXPECT_FALSE(RunArchiveSearch(typedOver));

    TempDir dir;
    std::string bytes = Int32(static_cast<std::int32_t>(kLinks.size()));
    for (const LinkItem& link : kLinks)
        bytes += Record(link);
    dir.Write("archive.tw", bytes);
    MappedArchive mapped;
    std::error_code error;
    mapped.Map(dir.File("archive.tw"), error);
    ASSERT_FALSE(error);
    const ArchiveSearch overTheFile = SearchFor("f", ArchiveSnapshot(mapped.Shared(), nullptr));
    // The cut comes after the snapshot was made, so the search still expects four records. The 8
    // bytes left are the count and the first four bytes of a record.
    std::filesystem::resize_file(dir.File("archive.tw"), 8);
    const std::optional<ArchiveSearchResult> found = RunArchiveSearch(overTheFile);
    // Unlike a search typed over, this one does return a result, with lost set, so a caller can
    // tell a vanished file from a text that was not found.
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->lost);
    EXPECT_TRUE(found->links.empty());
}

// An archive file of `links`, mapped.
ArchiveSnapshot MappedFileOf(TempDir& dir, const std::vector<LinkItem>& links)
{
    std::string bytes = Int32(static_cast<std::int32_t>(links.size()));
    for (const LinkItem& link : links)
        bytes += Record(link);
    dir.Write("archive.tw", bytes);
    // The MappedArchive is gone when this function returns; the snapshot goes on reading through
    // what Shared() gave it.
    MappedArchive mapped;
    std::error_code error;
    mapped.Map(dir.File("archive.tw"), error);
    EXPECT_FALSE(error);
    return ArchiveSnapshot(mapped.Shared(), nullptr);
}

// A text read from the file ends at its first zero byte, however the pass
// reads it, and a search long enough to be shared out among processors,
// with the readable headlines it makes so, finds what one pass would, in
// the same order.
TEST(ArchiveSearch, TextsInTheFileEndAtAZeroByteAndALongSearchFindsWhatOnePassWould)
{
    TempDir dir;
    // The s suffix keeps the zero byte and what follows; a plain literal would end there. Both
    // texts have "fear" only after the zero, so a search that ran on to the stored length would
    // find it.
    const std::vector<LinkItem> cut = {Link("http://n.test/a\0fear"s, "Storm"), Link("http://n.test/b", "Calm\0fear"s)};
    const ArchiveSnapshot cutFile = MappedFileOf(dir, cut);
    for (const auto& [text, found] :
         {std::pair{"fear", std::vector<std::int32_t>{}}, std::pair{"calm", std::vector<std::int32_t>{1}},
          std::pair{"n.test/a", std::vector<std::int32_t>{0}}}) {
        const std::optional<ArchiveSearchResult> result = RunArchiveSearch(SearchFor(text, cutFile));
        ASSERT_TRUE(result) << text;
        EXPECT_EQ(result->links, found) << text;
    }

    // Every 1000th headline reads otherwise than stored.
    std::vector<LinkItem> many;
    std::vector<std::int32_t> holding7;
    std::vector<std::int32_t> readingAmpersand;
    // None of the fixed texts contains a 7, so only the number in the address can match that
    // search. The headline with the ampersand falls on 0, 1000 and so on up to 249000, which makes
    // 250 links.
    for (std::int32_t n = 0; n < 250'000; ++n)
        many.push_back(Link("http://n.test/" + std::to_string(n), n % 1000 == 0 ? "Fear &amp; Greed" : "Headline"));
    // The test comes before the decrement, so the body sees 249,999 down to 0. That lists the
    // expected links newest first, as a search without candidates returns them.
    for (std::int32_t n = static_cast<std::int32_t>(many.size()); n-- > 0;) {
        if (std::to_string(n).find('7') != std::string::npos)
            holding7.push_back(n);
        if (n % 1000 == 0)
            readingAmpersand.push_back(n);
    }
    // The first text is found in addresses alone, the second only in headlines made readable, so
    // both kinds of work are covered when the pass is shared out.
    for (const auto& [text, links] : {std::pair{"7", holding7}, std::pair{"fear & greed", readingAmpersand}}) {
        const std::optional<ArchiveSearchResult> found = RunArchiveSearch(SearchFor(text, ArchiveSnapshot(many)));
        ASSERT_TRUE(found) << text;
        EXPECT_EQ(found->links, links) << text;
    }
}

// The pass sorts where the sort is not known yet, searches in it, or puts
// what a search found in another order in the new one.
TEST(ArchiveSearch, SortsThenSearchesInTheSortOrPutsWhatWasFoundInIt)
{
    const ArchiveSort byHeadline{ArchiveSort::ByHeadline, true};
    // By headline the links read Calm, Fear, Fog, Storm, which is 2, 0, 3, 1. An empty text finds
    // nothing and only sorts. The default sort is the archive's own order, newest first: it turns
    // 0, 3, 2 into 3, 2, 0 and needs no sorted list.
    const struct {
        const char* what;
        const char* text;
        ArchiveSort sort;
        // In the third case this holds only 2 and 0, although "f" also matches link 3. The
        // expected result leaves 3 out, which shows that the earlier result is reordered and not
        // searched for again.
        std::vector<std::int32_t> resorted;
        std::vector<std::int32_t> found;
        std::vector<std::int32_t> sorted;
    } cases[] = {
        {"sorted alone", "", byHeadline, {}, {}, {2, 0, 3, 1}},
        {"sorted, then searched", "f", byHeadline, {}, {2, 0, 3}, {2, 0, 3, 1}},
        {"found before, put in the sort", "f", byHeadline, {2, 0}, {2, 0}, {2, 0, 3, 1}},
        {"found before, put in the archive's order", "f", {}, {0, 3, 2}, {3, 2, 0}, {}},
    };
    for (const auto& c : cases) {
        ArchiveSearch search = SearchFor(c.text, ArchiveSnapshot(kLinks));
        search.sort = c.sort;
        // Left null when the case gives no earlier result, so that the pass searches instead of
        // reordering an empty list.
        if (!c.resorted.empty())
            search.resorted = std::make_shared<const std::vector<std::int32_t>>(c.resorted);
        const std::optional<ArchiveSearchResult> result = RunArchiveSearch(search);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->links, c.found) << c.what;
        // A null sorted, meaning the pass made no sort, is compared as an empty list.
        EXPECT_EQ(result->sorted ? *result->sorted : std::vector<std::int32_t>(), c.sorted) << c.what;
    }
}

}  // namespace
