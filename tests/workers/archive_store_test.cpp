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
        // Done after the first batch, NumberedLinks(2, 4), was made durable.
        void (*meanwhile)(const TempDir& dir);
        WriteFunction secondWrite;     // of the second batch, NumberedLinks(4, 5)
        std::vector<LinkItem> before;  // read by a snapshot taken before the second batch
        std::vector<LinkItem> after;   // read by one taken after it
        std::string onDisk;
    } cases[] = {
        {"appended",
         ArchiveFileOf(NumberedLinks(0, 2)),
         Outcome::Whole,
         nullptr,
         {},
         NumberedLinks(0, 4),
         NumberedLinks(0, 5),
         ArchiveFileOf(NumberedLinks(0, 5))},
        {"made",
         "",
         Outcome::Empty,
         nullptr,
         {},
         NumberedLinks(2, 4),
         NumberedLinks(2, 5),
         ArchiveFileOf(NumberedLinks(2, 5))},
        {"damaged, then rewritten",
         Int32(2) + Record(NumberedLink(0)) + "junk",
         Outcome::Damaged,
         nullptr,
         {},
         NumberedLinks(0, 1) + NumberedLinks(2, 4),
         NumberedLinks(0, 1) + NumberedLinks(2, 5),
         ArchiveFileOf(NumberedLinks(0, 1) + NumberedLinks(2, 5))},
        {"a second write that fails", ArchiveFileOf(NumberedLinks(0, 2)), Outcome::Whole, nullptr, WriteFailingAfter(0),
         NumberedLinks(0, 4), NumberedLinks(0, 5), ArchiveFileOf(NumberedLinks(0, 4))},
        {"replaced behind the program's back",
         ArchiveFileOf(NumberedLinks(0, 2)),
         Outcome::Whole,
         [](const TempDir& dir) {
             dir.Write("other", ArchiveFileOf(NumberedLinks(7, 8)));
             std::filesystem::rename(dir.File("other"), dir.File("archive.tw"));
         },
         {},
         NumberedLinks(0, 4),
         NumberedLinks(0, 5),
         ArchiveFileOf(NumberedLinks(0, 5))},
        {"cut behind the program's back",
         ArchiveFileOf(NumberedLinks(0, 2)),
         Outcome::Whole,
         [](const TempDir& dir) {
             std::filesystem::resize_file(dir.File("archive.tw"), ArchiveFileOf(NumberedLinks(0, 1)).size() + 3);
         },
         {},
         {},
         NumberedLinks(0, 1) + NumberedLinks(4, 5),
         ArchiveFileOf(NumberedLinks(0, 1) + NumberedLinks(4, 5))},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (!c.file.empty())
            dir.Write("archive.tw", c.file);
        ArchiveStore store;
        CMyArchiveFile file(dir.File("archive.tw"));
        ASSERT_EQ(file.Load(store).outcome, c.loaded) << c.what;
        Add(store, NumberedLinks(2, 4));
        ASSERT_FALSE(file.Update(store)) << c.what;
        if (c.meanwhile)
            c.meanwhile(dir);
        const ArchiveSnapshot before = store.Snapshot();

        store.KeepWhatTheFileHolds();
        Add(store, NumberedLinks(4, 5));
        EXPECT_EQ(static_cast<bool>(file.Update(store, c.secondWrite)), static_cast<bool>(c.secondWrite)) << c.what;
        EXPECT_EQ(SnapshotRecords(before), c.before) << c.what;
        EXPECT_EQ(SnapshotRecords(store.Snapshot()), c.after) << c.what;
        EXPECT_EQ(dir.Read("archive.tw"), c.onDisk) << c.what;
        EXPECT_EQ(file.HoldsAll(store), !c.secondWrite) << c.what;

        // The end step brings every record to the file.
        ASSERT_FALSE(file.Save(store)) << c.what;
        EXPECT_EQ(dir.Read("archive.tw"), ArchiveFileOf(c.after)) << c.what;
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
    Add(store, NumberedLinks(0, 2));
    EXPECT_FALSE(file.Update(store));
    EXPECT_EQ(SnapshotRecords(store.Snapshot()), NumberedLinks(0, 2));
    EXPECT_EQ(store.AddressOf("Headline 1"), "http://news.test/1");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("archive.tw")));
}

// A link whose target is missing: this run's records wait in memory; once
// the target is back its records come first, read where they lie, and
// this run's follow them into the file.
TEST(ArchiveStore, ALinksTargetBackPutsItsRecordsAheadOfThisRunsInTheFile)
{
    TempDir dir;
    TempDir elsewhere;
    std::filesystem::create_symlink(elsewhere.File("USB/archive.tw"), dir.File("archive.tw"));
    ArchiveStore store;
    CMyArchiveFile file(dir.File("archive.tw"));
    ASSERT_EQ(file.Load(store).outcome, Outcome::TargetMissing);
    Add(store, NumberedLinks(100, 102));
    EXPECT_EQ(file.Update(store), std::errc::no_such_file_or_directory);
    EXPECT_EQ(SnapshotRecords(store.Snapshot()), NumberedLinks(100, 102));

    std::filesystem::create_directory(elsewhere.File("USB"));
    elsewhere.Write("USB/archive.tw", ArchiveFileOf(NumberedLinks(0, 3)));
    Add(store, NumberedLinks(102, 103));
    ASSERT_FALSE(file.Update(store));
    const std::vector<LinkItem> all = NumberedLinks(0, 3) + NumberedLinks(100, 103);
    EXPECT_EQ(elsewhere.Read("USB/archive.tw"), ArchiveFileOf(all));
    EXPECT_EQ(SnapshotRecords(store.Snapshot()), all);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("archive.tw")));
    EXPECT_TRUE(file.HoldsAll(store));
    // Read from the file now, none from memory: a cut file keeps only the
    // records left in it.
    std::filesystem::resize_file(elsewhere.File("USB/archive.tw"), ArchiveFileOf(NumberedLinks(0, 1)).size());
    EXPECT_EQ(store.KeepWhatTheFileHolds(), 5);
    EXPECT_EQ(SnapshotRecords(store.Snapshot()), NumberedLinks(0, 1));
}

}  // namespace
