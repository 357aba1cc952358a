#include "model/archive_format.h"
#include "support/archive_records.h"
#include "support/failing_io.h"
#include "support/temp_dir.h"
#include "workers/archive_file.h"
#include "workers/archive_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Outcome = ArchiveLoad::Outcome;

LinkItem Numbered(int n)
{
    return LinkItem{"http://news.test/" + std::to_string(n), "Headline " + std::to_string(n), 0,
                    static_cast<std::uint8_t>(n % 2), LINK_ARCHIVE_PENDING, 1'100'000'000 + n};
}

std::vector<LinkItem> Numbered(int from, int to)
{
    std::vector<LinkItem> links;
    for (int n = from; n < to; ++n)
        links.push_back(Numbered(n));
    return links;
}

std::string FileOf(const std::vector<LinkItem>& links)
{
    std::string bytes = Int32(static_cast<std::int32_t>(links.size()));
    for (const LinkItem& link : links)
        bytes += Record(link);
    return bytes;
}

std::vector<LinkItem> operator+(std::vector<LinkItem> a, const std::vector<LinkItem>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<LinkItem> Records(const ArchiveSnapshot& snapshot)
{
    std::vector<LinkItem> links;
    const ArchiveSnapshot::Reader reader = snapshot.Read();
    for (std::int32_t n = 0; n < snapshot.Count(); ++n) {
        if (const std::optional<ArchiveRecord> record = reader.At(n))
            links.push_back(record->ToLinkItem());
    }
    return links;
}

void Add(ArchiveStore& store, const std::vector<LinkItem>& links)
{
    for (const LinkItem& link : links)
        store.Add(link);
}

// The archive worker's records, most of them in the file: each batch made
// durable as the worker makes it, then what a snapshot taken before the
// change, one taken after it, and the file hold.
TEST(ArchiveStore, TheArchiveReadsTheSameWhereverItsRecordsLie)
{
    const struct {
        const char* what;
        std::string file;  // as found at start
        Outcome loaded;
        // Done after the first batch, Numbered(2, 4), was made durable.
        void (*meanwhile)(const TempDir& dir);
        WriteFunction secondWrite;  // of the second batch, Numbered(4, 5)
        std::vector<LinkItem> before;  // read by a snapshot taken before the second batch
        std::vector<LinkItem> after;   // read by one taken after it
        std::string onDisk;
    } cases[] = {
        {"appended", FileOf(Numbered(0, 2)), Outcome::Whole, nullptr, {}, Numbered(0, 4), Numbered(0, 5),
         FileOf(Numbered(0, 5))},
        {"made", "", Outcome::Empty, nullptr, {}, Numbered(2, 4), Numbered(2, 5), FileOf(Numbered(2, 5))},
        {"damaged, then rewritten", Int32(2) + Record(Numbered(0)) + "junk", Outcome::Damaged, nullptr, {},
         Numbered(0, 1) + Numbered(2, 4), Numbered(0, 1) + Numbered(2, 5), FileOf(Numbered(0, 1) + Numbered(2, 5))},
        {"a second write that fails", FileOf(Numbered(0, 2)), Outcome::Whole, nullptr, WriteFailingAfter(0),
         Numbered(0, 4), Numbered(0, 5), FileOf(Numbered(0, 4))},
        {"replaced behind the program's back", FileOf(Numbered(0, 2)), Outcome::Whole,
         [](const TempDir& dir) {
             dir.Write("other", FileOf(Numbered(7, 8)));
             std::filesystem::rename(dir.File("other"), dir.File("archive.tw"));
         },
         {}, Numbered(0, 4), Numbered(0, 5), FileOf(Numbered(0, 5))},
        {"cut behind the program's back", FileOf(Numbered(0, 2)), Outcome::Whole,
         [](const TempDir& dir) {
             std::filesystem::resize_file(dir.File("archive.tw"), FileOf(Numbered(0, 1)).size() + 3);
         },
         {}, {}, Numbered(0, 1) + Numbered(4, 5), FileOf(Numbered(0, 1) + Numbered(4, 5))},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (!c.file.empty())
            dir.Write("archive.tw", c.file);
        ArchiveStore store;
        CMyArchiveFile file(dir.File("archive.tw"));
        ASSERT_EQ(file.Load(store).outcome, c.loaded) << c.what;
        Add(store, Numbered(2, 4));
        ASSERT_FALSE(file.Update(store)) << c.what;
        if (c.meanwhile)
            c.meanwhile(dir);
        const ArchiveSnapshot before = store.Snapshot();

        store.KeepWhatTheFileHolds();
        Add(store, Numbered(4, 5));
        EXPECT_EQ(static_cast<bool>(file.Update(store, c.secondWrite)), static_cast<bool>(c.secondWrite)) << c.what;
        EXPECT_EQ(Records(before), c.before) << c.what;
        EXPECT_EQ(Records(store.Snapshot()), c.after) << c.what;
        EXPECT_EQ(dir.Read("archive.tw"), c.onDisk) << c.what;
        EXPECT_EQ(file.HoldsAll(store), !c.secondWrite) << c.what;

        // The end step brings every record to the file.
        ASSERT_FALSE(file.Save(store)) << c.what;
        EXPECT_EQ(dir.Read("archive.tw"), FileOf(c.after)) << c.what;
    }
}

// A file that cannot be read is never written; its run's records are kept
// in memory.
TEST(ArchiveStore, TheRecordsOfAFileThatCannotBeReadStayInMemory)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("archive.tw"));
    ArchiveStore store;
    CMyArchiveFile file(dir.File("archive.tw"));
    EXPECT_EQ(file.Load(store).outcome, Outcome::Unreadable);
    Add(store, Numbered(0, 2));
    EXPECT_FALSE(file.Update(store));
    EXPECT_EQ(Records(store.Snapshot()), Numbered(0, 2));
    EXPECT_EQ(store.AddressOf("Headline 1"), "http://news.test/1");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("archive.tw")));
}

}  // namespace
