#include "model/archive_format.h"
#include "support/archive_records.h"
#include "support/failing_io.h"
#include "support/temp_dir.h"
#include "workers/archive_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = ArchiveLoad::Outcome;

LinkItem Numbered(int n)
{
    return NumberedLink(n);
}

std::vector<LinkItem> Numbered(int from, int to)
{
    return NumberedLinks(from, to);
}

void Append(CMyArchive& archive, const std::vector<LinkItem>& links)
{
    for (const LinkItem& link : links)
        archive.links.Add(link);
}

// Numbered(0, 2) as an archive file holds them.
std::string FirstTwoStored()
{
    CMyArchive archive;
    Append(archive, Numbered(0, 2));
    return Stored(archive);
}

// A file of the first two records, loaded as at start.
struct FirstTwoLoaded {
    FirstTwoLoaded()
    {
        dir.Write("archive.tw", FirstTwoStored());
        EXPECT_EQ(file.Load(running).outcome, Outcome::Whole);
    }
    TempDir dir;
    CMyArchive running;
    CMyArchiveFile file{dir.File("archive.tw")};
};

// What a fresh start finds: the load's outcome and the records, checked
// against the count on disk, which must name only whole records.
struct OnDisk {
    Outcome outcome;
    std::vector<LinkItem> links;
};

OnDisk LoadedFromDisk(const TempDir& dir)
{
    CMyArchive archive;
    const ArchiveLoad loaded = LoadArchiveFile(dir.File("archive.tw"), archive);
    const std::string bytes = dir.Read("archive.tw");
    if (bytes.size() >= 4) {
        EXPECT_EQ(bytes.substr(0, 4), Int32(archive.links.GetSize())) << "the count names more than was whole";
    }
    return {loaded.outcome, {archive.links.begin(), archive.links.end()}};
}

ino_t Inode(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_ino;
}

// Bytes after the last record are ignored at load; appending writes over them.
TEST(ArchiveFileDurability, EachBatchIsAppendedInPlaceAndTheFileStaysAWholeArchive)
{
    for (const std::string& trailing : {std::string(), std::string("left over from an older save")}) {
        TempDir dir;
        CMyArchive archive;
        Append(archive, Numbered(0, 2));
        dir.Write("archive.tw", Stored(archive) + trailing);
        const ino_t inode = Inode(dir.File("archive.tw"));

        CMyArchive running;
        CMyArchiveFile file(dir.File("archive.tw"));
        ASSERT_EQ(file.Load(running).outcome, Outcome::Whole);
        for (const auto& [from, to] : {std::pair{2, 5}, std::pair{5, 6}}) {
            Append(running, Numbered(from, to));
            ASSERT_FALSE(file.Update(running));
            EXPECT_EQ(LoadedFromDisk(dir).links, Numbered(0, to));
        }
        EXPECT_EQ(dir.Read("archive.tw").substr(0, Stored(running).size()), Stored(running));
        EXPECT_EQ(Inode(dir.File("archive.tw")), inode) << "rewritten instead of appended";
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"});
    }
}

// The disk fails at every byte of an append: the file on disk always loads
// whole, holding the records before the batch or all of them. The count is
// one 4-byte write inside the first sector, which the disk writes whole, so
// the cuts run up to it and past it. The next update, on a working disk,
// brings every record to the file.
TEST(ArchiveFileDurability, AnAppendCutAnywhereLeavesAWholeArchive)
{
    const std::vector<LinkItem> before = Numbered(0, 2);
    const std::vector<LinkItem> batch = Numbered(2, 4);
    CMyArchive batchOnly;
    Append(batchOnly, batch);
    const std::size_t tailSize = Stored(batchOnly).size() - 4;

    std::vector<std::size_t> cuts;
    for (std::size_t cut = 0; cut <= tailSize; ++cut)
        cuts.push_back(cut);
    cuts.push_back(tailSize + 4);
    for (const std::size_t cut : cuts) {
        TempDir dir;
        CMyArchive archive;
        Append(archive, before);
        dir.Write("archive.tw", Stored(archive));
        CMyArchive running;
        CMyArchiveFile file(dir.File("archive.tw"));
        file.Load(running);
        Append(running, batch);

        const bool failed = static_cast<bool>(file.Update(running, WriteFailingAfter(cut)));
        EXPECT_EQ(failed, cut < tailSize + 4) << "cut at " << cut;
        const OnDisk found = LoadedFromDisk(dir);
        EXPECT_EQ(found.outcome, Outcome::Whole) << "cut at " << cut;
        EXPECT_EQ(found.links, failed ? before : Numbered(0, 4)) << "cut at " << cut;

        ASSERT_FALSE(file.Update(running));
        EXPECT_EQ(dir.Read("archive.tw"), Stored(running)) << "cut at " << cut;
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"});
    }
}

TEST(ArchiveFileDurability, AMissingFileIsWrittenWholeByTheFirstBatch)
{
    TempDir dir;
    CMyArchive running;
    CMyArchiveFile file(dir.File("archive.tw"));
    EXPECT_EQ(file.Load(running).outcome, Outcome::Empty);
    Append(running, Numbered(0, 3));
    ASSERT_FALSE(file.Update(running));
    EXPECT_EQ(dir.Read("archive.tw"), Stored(running));
}

// The first rewrite keeps the damaged original under a name not yet taken;
// later batches append to the rewritten file and keep nothing more.
TEST(ArchiveFileDurability, TheFirstWriteAfterADamagedLoadKeepsTheOriginalBesideIt)
{
    TempDir dir;
    const std::string damaged = Int32(3) + Record(Numbered(0)) + Record(Numbered(1)) + "cut";
    dir.Write("archive.tw", damaged);
    dir.Write("archive.tw.damaged", "kept by an earlier run");
    CMyArchive running;
    CMyArchiveFile file(dir.File("archive.tw"));
    ASSERT_EQ(file.Load(running).outcome, Outcome::Damaged);

    Append(running, Numbered(2, 3));
    ASSERT_FALSE(file.Update(running));
    EXPECT_EQ(dir.Read("archive.tw.damaged"), "kept by an earlier run");
    EXPECT_EQ(dir.Read("archive.tw.damaged.1"), damaged);
    EXPECT_EQ(dir.Read("archive.tw"), Stored(running));

    Append(running, Numbered(3, 4));
    ASSERT_FALSE(file.Update(running));
    ASSERT_FALSE(file.Save(running));
    EXPECT_EQ(LoadedFromDisk(dir).links, Numbered(0, 4));
    EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"archive.tw", "archive.tw.damaged", "archive.tw.damaged.1"}));
}

// A directory in the file's place: it exists and cannot be read as a file.
TEST(ArchiveFileDurability, AFileThatCannotBeReadIsNeverWritten)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("archive.tw"));
    CMyArchive running;
    CMyArchiveFile file(dir.File("archive.tw"));
    const ArchiveLoad loaded = file.Load(running);
    EXPECT_EQ(loaded.outcome, Outcome::Unreadable);
    EXPECT_EQ(loaded.error, std::errc::is_a_directory);

    Append(running, Numbered(0, 2));
    EXPECT_FALSE(file.Update(running));
    EXPECT_FALSE(file.Save(running));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("archive.tw")));
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"});
}

// A disk with room for the records a file lacks but not for a second copy
// of it: writes to any file but the one that holds `path` now fail.
WriteFunction NoRoomForACopyOf(const std::string& path)
{
    return [inode = Inode(path)](int fd, const void* data, std::size_t size) -> ssize_t {
        struct stat status {};
        if (::fstat(fd, &status) != 0 || status.st_ino != inode) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
}

// The end step's save is a whole rewrite; where that has no room, a file in
// step still takes the records it lacks in place, and the save fails only
// when some record is not in the file. A later save on a working disk
// brings them all.
TEST(ArchiveFileDurability, TheEndSaveFailsOnlyWhenARecordIsNotInTheFile)
{
    const struct {
        const char* what;
        int added;  // records archived since the last write
        bool noRoomForACopy;
        bool fails;
    } cases[] = {
        {"everything written, a full disk", 0, false, false},
        {"records to add, room for them only", 2, true, false},
        {"records to add, a full disk", 2, false, true},
    };
    for (const auto& c : cases) {
        FirstTwoLoaded loaded;
        auto& [dir, running, file] = loaded;
        Append(running, Numbered(2, 2 + c.added));

        const WriteFunction disk = c.noRoomForACopy ? NoRoomForACopyOf(dir.File("archive.tw")) : WriteFailingAfter(0);
        EXPECT_EQ(static_cast<bool>(file.Save(running, disk)), c.fails) << c.what;
        const OnDisk found = LoadedFromDisk(dir);
        EXPECT_EQ(found.outcome, Outcome::Whole) << c.what;
        EXPECT_EQ(found.links, c.fails ? Numbered(0, 2) : Numbered(0, 2 + c.added)) << c.what;

        ASSERT_FALSE(file.Save(running)) << c.what;
        EXPECT_EQ(dir.Read("archive.tw"), Stored(running)) << c.what;
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"}) << c.what;
    }
}

// The end step's save leaves a file that write-through has kept up to date
// as it is (same inode, same modification time); a failed write-through, or
// a file removed, replaced, changed or cut behind the program's back, is
// written whole.
TEST(ArchiveFileDurability, TheEndSaveWritesOnlyWhatTheFileDoesNotHold)
{
    const struct {
        const char* what;
        bool writeThroughFails;
        void (*behindTheProgramsBack)(const TempDir& dir, const std::string& earlier);
        bool rewritten;
    } cases[] = {
        {"kept up to date", false, nullptr, false},
        {"a write-through that failed", true, nullptr, true},
        {"removed", false,
         [](const TempDir& dir, const std::string&) { std::filesystem::remove(dir.File("archive.tw")); }, true},
        {"replaced by an older copy", false,
         [](const TempDir& dir, const std::string& earlier) {
             std::filesystem::remove(dir.File("archive.tw"));
             dir.Write("archive.tw", earlier);
         },
         true},
        {"touched by another program", false,
         [](const TempDir& dir, const std::string&) {
             const timespec longAgo[2] = {{1000, 0}, {1000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("archive.tw").c_str(), longAgo, 0), 0);
         },
         true},
        {"cut short", false,
         [](const TempDir& dir, const std::string&) { std::filesystem::resize_file(dir.File("archive.tw"), 10); },
         true},
    };
    for (const auto& c : cases) {
        FirstTwoLoaded loaded;
        auto& [dir, running, file] = loaded;
        Append(running, Numbered(2, 4));
        EXPECT_EQ(static_cast<bool>(file.Update(running, c.writeThroughFails ? WriteFailingAfter(0) : WriteFunction{})),
                  c.writeThroughFails)
            << c.what;
        if (c.behindTheProgramsBack)
            c.behindTheProgramsBack(dir, FirstTwoStored());
        const std::string path = dir.File("archive.tw");
        struct stat before {};
        const bool existed = ::stat(path.c_str(), &before) == 0;

        ASSERT_FALSE(file.Save(running)) << c.what;
        EXPECT_EQ(dir.Read("archive.tw"), Stored(running)) << c.what;
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        const bool same = existed && after.st_ino == before.st_ino && after.st_mtim.tv_sec == before.st_mtim.tv_sec
                          && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
        EXPECT_EQ(!same, c.rewritten) << c.what;
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"}) << c.what;
    }
}

// A batch for a file that another program replaced, or cut shorter than
// the records it held, rewrites it whole: appended where the old file
// ended, the records would sit in a stranger's file or behind a hole.
TEST(ArchiveFileDurability, ABatchForAFileReplacedOrCutBehindTheProgramsBackWritesItWhole)
{
    const struct {
        const char* what;
        void (*behindTheProgramsBack)(const TempDir& dir);
    } cases[] = {
        {"replaced by another file",
         [](const TempDir& dir) {
             dir.Write("other", Int32(1) + Record(Numbered(9)) + std::string(400, 'x'));
             std::filesystem::rename(dir.File("other"), dir.File("archive.tw"));
         }},
        {"cut short", [](const TempDir& dir) { std::filesystem::resize_file(dir.File("archive.tw"), 10); }},
    };
    for (const auto& c : cases) {
        FirstTwoLoaded loaded;
        auto& [dir, running, file] = loaded;
        c.behindTheProgramsBack(dir);
        Append(running, Numbered(2, 3));
        ASSERT_FALSE(file.Update(running)) << c.what;
        EXPECT_EQ(dir.Read("archive.tw"), Stored(running)) << c.what;
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"}) << c.what;
    }
}

// archive.tw leads elsewhere: the load, the appends, the rewrites and the
// kept copy of a damaged original all go to the file it leads to, and the
// link stays as it was.
TEST(ArchiveFileLinks, EveryWriteGoesToTheLinkedFileAndTheLinkStays)
{
    CMyArchive earlier;
    Append(earlier, Numbered(0, 2));
    const struct {
        const char* what;
        const char* linkText;  // where the first link points, "@" standing for the other directory
        std::string contents;  // of the linked file
        std::vector<LinkItem> loaded;
        std::vector<std::string> linkedDirectory;  // the names beside the linked file at the end
    } cases[] = {
        {"a whole archive", "@/real.tw", Stored(earlier), Numbered(0, 2), {"real.tw"}},
        {"through two links", "next", Stored(earlier), Numbered(0, 2), {"real.tw"}},
        {"a damaged archive",
         "@/real.tw",
         Int32(3) + Record(Numbered(0)) + Record(Numbered(1)),
         Numbered(0, 2),
         {"real.tw", "real.tw.damaged"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        TempDir elsewhere;
        elsewhere.Write("real.tw", c.contents);
        std::string linkText = c.linkText;
        if (linkText.front() == '@')
            linkText = elsewhere.path() + linkText.substr(2);
        else
            std::filesystem::create_symlink(elsewhere.File("real.tw"), dir.File(linkText));
        std::filesystem::create_symlink(linkText, dir.File("archive.tw"));
        const std::vector<std::string> names = dir.FileNames();

        CMyArchive running;
        CMyArchiveFile file(dir.File("archive.tw"));
        file.Load(running);
        EXPECT_EQ(std::vector<LinkItem>(running.links.begin(), running.links.end()), c.loaded) << c.what;
        EXPECT_EQ(file.Path(), std::filesystem::canonical(elsewhere.File("real.tw")).string()) << c.what;
        for (const auto& [from, to] : {std::pair{10, 12}, std::pair{12, 13}}) {
            Append(running, Numbered(from, to));
            ASSERT_FALSE(file.Update(running)) << c.what;
        }
        Append(running, Numbered(13, 14));
        ASSERT_FALSE(file.Save(running)) << c.what;

        EXPECT_EQ(elsewhere.Read("real.tw"), Stored(running)) << c.what;
        EXPECT_EQ(elsewhere.FileNames(), c.linkedDirectory) << c.what;
        EXPECT_EQ(dir.FileNames(), names) << c.what;
        EXPECT_EQ(std::filesystem::read_symlink(dir.File("archive.tw")), linkText) << c.what;
    }
}

// archive.tw leads to a file that is not there (a disk not mounted): the
// link stays, nothing is made in its place or behind it, and every write
// fails until the target is back. Then its records come first, this run's
// follow, and the file is written as any other.
TEST(ArchiveFileLinks, ALinkWhoseTargetIsMissingStaysAndTheTargetIsWrittenOnceBack)
{
    CMyArchive onTheDisk;
    Append(onTheDisk, Numbered(0, 9));
    const struct {
        const char* what;
        const char* target;  // under the other directory
        bool backBySave;     // the end step's save, not a batch, finds it back
    } cases[] = {
        {"its directory is there", "USB/archive.tw", false},
        {"its directory is missing too", "USB/archive.tw", false},
        {"back by the end step's save", "USB/archive.tw", true},
        {"through two links", "USB/archive.tw", false},
    };
    for (const auto& c : cases) {
        const std::string what = c.what;
        TempDir dir;
        TempDir elsewhere;
        const std::string target = elsewhere.File(c.target);
        if (what != "its directory is missing too")
            std::filesystem::create_directory(elsewhere.File("USB"));
        if (what == "through two links") {
            std::filesystem::create_symlink(target, dir.File("next"));
            std::filesystem::create_symlink("next", dir.File("archive.tw"));
        } else {
            std::filesystem::create_symlink(target, dir.File("archive.tw"));
        }
        const std::vector<std::string> names = dir.FileNames();

        CMyArchive running;
        CMyArchiveFile file(dir.File("archive.tw"));
        EXPECT_EQ(file.Load(running).outcome, Outcome::TargetMissing) << what;
        EXPECT_TRUE(file.TargetMissing()) << what;
        EXPECT_EQ(file.Link(), dir.File("archive.tw")) << what;
        EXPECT_EQ(std::filesystem::weakly_canonical(file.Path()), std::filesystem::weakly_canonical(target)) << what;
        EXPECT_EQ(running.links.GetSize(), 0) << what;
        Append(running, Numbered(100, 103));
        EXPECT_EQ(file.Update(running), std::errc::no_such_file_or_directory) << what;
        Append(running, Numbered(103, 106));
        EXPECT_EQ(file.Save(running), std::errc::no_such_file_or_directory) << what;
        EXPECT_EQ(file.Rewrite(running), std::errc::no_such_file_or_directory) << what;
        EXPECT_FALSE(std::filesystem::exists(target)) << what;
        EXPECT_EQ(dir.FileNames(), names) << what;

        std::filesystem::create_directories(elsewhere.File("USB"));
        ASSERT_FALSE(SaveArchiveFile(target, onTheDisk)) << what;
        Append(running, Numbered(106, 107));
        if (c.backBySave) {
            ASSERT_FALSE(file.Save(running)) << what;
        } else {
            ASSERT_FALSE(file.Update(running)) << what;
            Append(running, Numbered(107, 108));
            ASSERT_FALSE(file.Update(running)) << what;
        }

        std::vector<LinkItem> expected = Numbered(0, 9);
        for (const LinkItem& link : Numbered(100, c.backBySave ? 107 : 108))
            expected.push_back(link);
        EXPECT_EQ(std::vector<LinkItem>(running.links.begin(), running.links.end()), expected) << what;
        EXPECT_FALSE(file.TargetMissing()) << what;
        EXPECT_TRUE(file.HoldsAll(running)) << what;
        CMyArchive reloaded;
        EXPECT_EQ(LoadArchiveFile(target, reloaded).outcome, Outcome::Whole) << what;
        EXPECT_EQ(std::vector<LinkItem>(reloaded.links.begin(), reloaded.links.end()), expected) << what;
        EXPECT_EQ(dir.FileNames(), names) << what;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File("archive.tw"))) << what;
    }
}

// `name` in one directory, a link to the same name in another where there is
// nothing yet, loaded into `archive`.
struct LinkToNothing {
    LinkToNothing(const std::string& name, CMyArchive& archive) : file(dir.File(name))
    {
        std::filesystem::create_symlink(elsewhere.File(name), dir.File(name));
        EXPECT_EQ(file.Load(archive).outcome, Outcome::TargetMissing);
    }
    TempDir dir;
    TempDir elsewhere;
    CMyArchiveFile file;
};

// A target that comes back but cannot be read is neither taken in nor
// written over: this run's records wait on, and the next write tries again.
TEST(ArchiveFileLinks, ATargetBackButUnreadableIsLeftAloneUntilItCanBeRead)
{
    CMyArchive running;
    LinkToNothing link("archive.tw", running);
    auto& [dir, elsewhere, file] = link;
    Append(running, Numbered(0, 2));

    std::filesystem::create_directory(elsewhere.File("archive.tw"));
    EXPECT_EQ(file.Update(running), std::errc::is_a_directory);
    EXPECT_EQ(file.Save(running), std::errc::is_a_directory);
    EXPECT_TRUE(file.TargetMissing());
    EXPECT_EQ(std::vector<LinkItem>(running.links.begin(), running.links.end()), Numbered(0, 2));
    EXPECT_TRUE(std::filesystem::is_directory(elsewhere.File("archive.tw")));

    std::filesystem::remove(elsewhere.File("archive.tw"));
    elsewhere.Write("archive.tw", "");
    ASSERT_FALSE(file.Update(running));
    EXPECT_EQ(elsewhere.Read("archive.tw"), Stored(running));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("archive.tw")));
}

// The current links' file is rewritten whole: once its target is back, the
// list held replaces what is there.
TEST(ArchiveFileLinks, ARewriteWaitsForAMissingTargetAndThenWritesTheWholeList)
{
    CMyArchive held;
    LinkToNothing link("current.tw", held);
    auto& [dir, elsewhere, file] = link;
    Append(held, Numbered(0, 3));
    EXPECT_EQ(file.Rewrite(held), std::errc::no_such_file_or_directory);
    EXPECT_EQ(elsewhere.FileNames(), std::vector<std::string>{});

    CMyArchive older;
    Append(older, Numbered(50, 52));
    elsewhere.Write("current.tw", Stored(older));
    ASSERT_FALSE(file.Rewrite(held));
    EXPECT_EQ(elsewhere.Read("current.tw"), Stored(held));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("current.tw")));
}

// A link put in the file's place after the load is never followed: the
// append fails, and the next write replaces the link with the archive.
TEST(ArchiveFileLinks, ALinkMadeAfterTheLoadIsNeverFollowed)
{
    TempDir dir;
    CMyArchive earlier;
    Append(earlier, Numbered(0, 2));
    dir.Write("archive.tw", Stored(earlier));
    dir.Write("victim", "someone else's file");
    CMyArchive running;
    CMyArchiveFile file(dir.File("archive.tw"));
    ASSERT_EQ(file.Load(running).outcome, Outcome::Whole);

    std::filesystem::remove(dir.File("archive.tw"));
    std::filesystem::create_symlink(dir.File("victim"), dir.File("archive.tw"));
    Append(running, Numbered(2, 3));
    EXPECT_EQ(file.Update(running), std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(dir.Read("victim"), "someone else's file");

    Append(running, Numbered(3, 4));
    ASSERT_FALSE(file.Update(running));
    EXPECT_EQ(dir.Read("victim"), "someone else's file");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("archive.tw")));
    EXPECT_EQ(dir.Read("archive.tw"), Stored(running));
}

}  // namespace
