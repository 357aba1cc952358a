#include "framework/atomic_file.h"
#include "model/archive_format.h"
#include "model/mapped_archive.h"
#include "support/archive_records.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

LinkItem WithLongHeadline(int n)
{
    LinkItem link = NumberedLink(n);
    link.headline.resize(3 << 20, '.');
    return link;
}

TEST(ArchiveSnapshot, AMappedFileShowsTheRecordsLoadingKeeps)
{
    TempDir dir;
    for (const DamagedFile& file : DamagedFiles()) {
        dir.Write("archive.tw", file.bytes);
        MappedArchive mapped;
        std::error_code error;
        const ArchiveScan scan = mapped.Map(dir.File("archive.tw"), error);
        ASSERT_FALSE(error) << file.what;
        EXPECT_EQ(scan.whole, file.whole && !file.bytes.empty()) << file.what;
        const ArchiveSnapshot snapshot(mapped.Shared(), nullptr);
        EXPECT_EQ(snapshot.Count(), static_cast<std::int32_t>(file.loaded.size())) << file.what;
        EXPECT_EQ(SnapshotRecords(snapshot), file.loaded) << file.what;
        EXPECT_TRUE(snapshot.Read().Intact()) << file.what;
    }
}

// Appends the records to the file as write-through does and takes them in.
void AppendSnapshotRecords(const TempDir& dir, MappedArchive& mapped, const std::vector<LinkItem>& links)
{
    std::string tail;
    for (const LinkItem& link : links)
        tail += Record(link);
    ASSERT_FALSE(AppendThenWriteHeader(dir.File("archive.tw"), mapped.RecordsEnd(), tail,
                                       Int32(mapped.Count() + static_cast<std::int32_t>(links.size()))));
    ASSERT_FALSE(mapped.TakeAppended(mapped.RecordsEnd() + tail.size()));
}

// A snapshot of two records in the file and one in memory, taken while
// the list shows it; then the file changes. The snapshot reads what it was
// made with, or, once the file has lost it, nothing of the file's part;
// the next one made from the same mapping reads what the file holds now.
TEST(ArchiveSnapshot, ASnapshotReadsWhatItWasMadeWithWhateverBecomesOfTheFile)
{
    const std::vector<LinkItem> unwritten{NumberedLink(99)};
    const struct {
        const char* what;
        void (*meanwhile)(const TempDir& dir, MappedArchive& mapped);
        std::vector<LinkItem> shown;  // by the snapshot made before
        std::vector<LinkItem> next;   // by the next one, unwritten records after them
    } cases[] = {
        {"nothing", nullptr, NumberedLinks(0, 2) + unwritten, NumberedLinks(0, 2) + unwritten},
        {"appends",
         [](const TempDir& dir, MappedArchive& mapped) {
             AppendSnapshotRecords(dir, mapped, NumberedLinks(2, 4));
             AppendSnapshotRecords(dir, mapped, NumberedLinks(4, 5));
         },
         NumberedLinks(0, 2) + unwritten, NumberedLinks(0, 5) + unwritten},
        {"appends past the room mapped and past the offsets' first block",
         [](const TempDir& dir, MappedArchive& mapped) {
             AppendSnapshotRecords(dir, mapped, {WithLongHeadline(2)});
             AppendSnapshotRecords(dir, mapped, NumberedLinks(3, 2000));
         },
         NumberedLinks(0, 2) + unwritten,
         NumberedLinks(0, 2) + std::vector<LinkItem>{WithLongHeadline(2)} + NumberedLinks(3, 2000) + unwritten},
        {"replaced by a rewrite",
         [](const TempDir& dir, MappedArchive& mapped) {
             ASSERT_FALSE(WriteFileAtomically(dir.File("archive.tw"), ArchiveFileOf(NumberedLinks(5, 8))));
             std::error_code error;
             mapped.Map(dir.File("archive.tw"), error);
             ASSERT_FALSE(error);
         },
         NumberedLinks(0, 2) + unwritten, NumberedLinks(5, 8) + unwritten},
        {"removed", [](const TempDir& dir, MappedArchive&) { std::filesystem::remove(dir.File("archive.tw")); },
         NumberedLinks(0, 2) + unwritten, NumberedLinks(0, 2) + unwritten},
        {"cut short",
         [](const TempDir& dir, MappedArchive&) { std::filesystem::resize_file(dir.File("archive.tw"), 10); },
         {},
         {}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("archive.tw", ArchiveFileOf(NumberedLinks(0, 2)));
        MappedArchive mapped;
        std::error_code error;
        ASSERT_TRUE(mapped.Map(dir.File("archive.tw"), error).whole) << c.what;
        const auto inMemory = std::make_shared<const std::vector<LinkItem>>(unwritten);
        const ArchiveSnapshot shown(mapped.Shared(), inMemory);
        if (c.meanwhile)
            c.meanwhile(dir, mapped);
        // The list reads through the file's part first; a cut one gives
        // nothing there, never a crash.
        EXPECT_EQ(SnapshotRecords(shown), c.shown) << c.what;
        EXPECT_EQ(shown.Read().Intact(), !c.shown.empty()) << c.what;
        EXPECT_EQ(SnapshotRecords(ArchiveSnapshot(mapped.Shared(), inMemory)), c.next) << c.what;
    }
}

TEST(ArchiveSnapshot, OneHeldInMemoryAloneReadsItsLinks)
{
    const ArchiveSnapshot empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(empty.Read().Intact());
    EXPECT_FALSE(empty.Read().At(0));
    const ArchiveSnapshot two(NumberedLinks(0, 2));
    EXPECT_EQ(SnapshotRecords(two), NumberedLinks(0, 2));
    EXPECT_FALSE(two.Read().At(2));
    EXPECT_FALSE(two.Read().At(-1));
}

}  // namespace
