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

LinkItem Link(const std::string& url, const std::string& headline)
{
    return LinkItem{url, headline, 0, 0, LINK_ARCHIVED, 0};
}

ArchiveSearch SearchFor(const char* text, ArchiveSnapshot archive)
{
    ArchiveSearch search;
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
    const struct {
        const char* what;
        const char* text;
        std::shared_ptr<const std::vector<std::int32_t>> candidates;
        std::vector<std::int32_t> found;
    } cases[] = {
        {"every link, newest first", "fear", nullptr, {2, 0}},
        {"the headline as it reads", "fear & greed", nullptr, {0}},
        {"not its stored bytes", "amp;", nullptr, {}},
        {"candidates, in their order", "f", std::make_shared<const std::vector<std::int32_t>>(
                                                std::vector<std::int32_t>{0, 3, 1, 2}), {0, 3, 2}},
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
    std::filesystem::resize_file(dir.File("archive.tw"), 8);
    const std::optional<ArchiveSearchResult> found = RunArchiveSearch(overTheFile);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->lost);
    EXPECT_TRUE(found->links.empty());
}

}  // namespace
