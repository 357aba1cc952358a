#include "support/failing_io.h"
#include "support/temp_dir.h"
#include "workers/my_archive.h"
#include "workers/my_archive_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Int32(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

std::string Int64(std::int64_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 64; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> shift) & 0xFF));
    return bytes;
}

std::string Text(const std::string& text)
{
    return Int32(static_cast<std::int32_t>(text.size())) + text;
}

std::string Record(const LinkItem& link)
{
    return Text(link.url) + Text(link.headline) + std::string(1, static_cast<char>(link.isNew))
        + std::string(1, static_cast<char>(link.gone)) + Int32(link.state) + Int64(link.firstSeen);
}

const LinkItem kExampleLink{"a/b", "Hi", 0, 1, LINK_ARCHIVE_PENDING, 1120435200};
const LinkItem kSecondLink{"u2", "Second", 1, 0, LINK_ARCHIVE_PENDING, -5};

// The one-link archive of the format's description, byte by byte.
std::string WorkedExample()
{
    const unsigned char bytes[] = {0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x61, 0x2F, 0x62,
                                   0x02, 0x00, 0x00, 0x00, 0x48, 0x69, 0x00, 0x01, 0x01, 0x00, 0x00,
                                   0x00, 0x00, 0x7C, 0xC8, 0x42, 0x00, 0x00, 0x00, 0x00};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::vector<LinkItem> Loaded(const std::string& bytes)
{
    CMyArchive archive;
    MemorySource source(bytes);
    ArchiveStream ar = ArchiveStream::Loading(source);
    archive.Serialize(ar);
    EXPECT_EQ(archive.links.GetCapacity(), archive.links.GetSize()) << "room for records that were never read";
    return {archive.links.begin(), archive.links.end()};
}

std::string Stored(CMyArchive& archive)
{
    std::string bytes;
    ArchiveStream ar = ArchiveStream::Storing(bytes);
    archive.Serialize(ar);
    return bytes;
}

TEST(ArchiveFormat, TheWorkedExampleLoadsAndSavesByteForByte)
{
    ASSERT_EQ(WorkedExample(), Int32(1) + Record(kExampleLink));
    EXPECT_EQ(Loaded(WorkedExample()), std::vector<LinkItem>{kExampleLink});

    CMyArchive archive;
    archive.links.Add(kExampleLink);
    EXPECT_EQ(Stored(archive), WorkedExample());

    CMyArchive empty;
    EXPECT_EQ(Stored(empty), Int32(0));
}

TEST(ArchiveFormat, NonzeroMarksAreStoredAndLoadedAsOne)
{
    LinkItem marked = kExampleLink;
    marked.isNew = 7;
    marked.gone = 255;
    CMyArchive archive;
    archive.links.Add(marked);
    LinkItem expected = marked;
    expected.isNew = 1;
    expected.gone = 1;
    EXPECT_EQ(Stored(archive), Int32(1) + Record(expected));

    EXPECT_EQ(Loaded(Int32(1) + Record(marked)), std::vector<LinkItem>{expected});
}

using Outcome = ArchiveLoad::Outcome;

struct DamagedFile {
    const char* what;
    std::string bytes;
    std::vector<LinkItem> loaded;
    Outcome outcome;
};

std::vector<DamagedFile> DamagedFiles()
{
    const std::string first = Record(kExampleLink);
    const std::string second = Record(kSecondLink);
    const std::vector<LinkItem> firstOnly{kExampleLink};
    std::vector<DamagedFile> files = {
        {"empty file", "", {}, Outcome::Empty},
        {"shorter than the count", Int32(1).substr(0, 3), {}, Outcome::Damaged},
        {"count zero", Int32(0) + first, {}, Outcome::Whole},
        {"negative count", Int32(-1) + first, {}, Outcome::Damaged},
        {"count larger than the records", Int32(3) + first + second, {kExampleLink, kSecondLink}, Outcome::Damaged},
        {"huge count in a small file", Int32(std::numeric_limits<std::int32_t>::max()) + first, firstOnly,
         Outcome::Damaged},
        {"bytes after the last record", Int32(1) + first + second, firstOnly, Outcome::Whole},
        {"negative url length", Int32(2) + first + Int32(-1) + second, firstOnly, Outcome::Damaged},
        {"headline longer than what is left", Int32(2) + first + Text("u2") + Int32(1000) + "Second", firstOnly,
         Outcome::Damaged},
        {"huge length in a small file", Int32(1) + Int32(std::numeric_limits<std::int32_t>::max()) + "abc", {},
         Outcome::Damaged},
        {"zero byte ends a string",
         Int32(1) + Record({std::string("a\0b", 3), std::string("H\0i", 3), 0, 1, 1, 9}),
         {LinkItem{"a", "H", 0, 1, 1, 9}},
         Outcome::Whole},
    };
    // A second record cut inside any of its fields.
    for (std::size_t cut = 0; cut < second.size(); ++cut)
        files.push_back({"second record cut", Int32(2) + first + second.substr(0, cut), firstOnly, Outcome::Damaged});
    return files;
}

TEST(ArchiveFormat, DamageEndsTheLoadKeepingEveryWholeRecordBeforeIt)
{
    for (const DamagedFile& file : DamagedFiles())
        EXPECT_EQ(Loaded(file.bytes), file.loaded) << file.what << ", " << file.bytes.size() << " bytes";
}

TEST(ArchiveFile, LoadingReadsTheFileAndNeverChangesIt)
{
    TempDir dir;
    for (const DamagedFile& file : DamagedFiles()) {
        dir.Write("archive.tw", file.bytes);
        CMyArchive archive;
        const ArchiveLoad loaded = LoadArchiveFile(dir.File("archive.tw"), archive);
        EXPECT_EQ(std::vector<LinkItem>(archive.links.begin(), archive.links.end()), file.loaded) << file.what;
        EXPECT_EQ(loaded.outcome, file.outcome) << file.what;
        EXPECT_EQ(dir.Read("archive.tw"), file.bytes) << file.what;
    }
}

TEST(ArchiveFile, AMissingFileIsCreatedEmpty)
{
    TempDir dir;
    CMyArchive archive;
    LoadArchiveFile(dir.File("archive.tw"), archive);
    EXPECT_EQ(archive.links.GetSize(), 0);
    ASSERT_TRUE(dir.Exists("archive.tw"));
    EXPECT_EQ(dir.Read("archive.tw"), "");
}

TEST(ArchiveFile, LoadingAppendsToWhatIsAlreadyThere)
{
    TempDir dir;
    dir.Write("archive.tw", WorkedExample());
    CMyArchive archive;
    archive.links.Add(kSecondLink);
    LoadArchiveFile(dir.File("archive.tw"), archive);
    EXPECT_EQ(std::vector<LinkItem>(archive.links.begin(), archive.links.end()),
              (std::vector<LinkItem>{kSecondLink, kExampleLink}));
}

// Large enough to cross the reader's buffer many times, with one string
// longer than the buffer itself.
TEST(ArchiveFile, ALargeArchiveSurvivesARoundTrip)
{
    TempDir dir;
    CMyArchive saved;
    for (int i = 0; i < 5000; ++i) {
        LinkItem link{"http://news.test/" + std::string(static_cast<std::size_t>(i % 97), 'u') + std::to_string(i),
                      "Headline " + std::to_string(i), static_cast<std::uint8_t>(i % 2),
                      static_cast<std::uint8_t>(i % 3 == 0), i % 3, std::int64_t{i} * 1'000'003};
        saved.links.Add(link);
    }
    saved.links[2500].headline = std::string(200'000, 'h');
    ASSERT_FALSE(SaveArchiveFile(dir.File("archive.tw"), saved));

    CMyArchive loaded;
    LoadArchiveFile(dir.File("archive.tw"), loaded);
    ASSERT_EQ(loaded.links.GetSize(), saved.links.GetSize());
    EXPECT_TRUE(std::equal(saved.links.begin(), saved.links.end(), loaded.links.begin()));
}

// The archive is never pruned; a save that dies half-way must not take the
// whole history with it.
TEST(ArchiveFile, AFailedSaveLeavesThePreviousFileWhole)
{
    TempDir dir;
    dir.Write("archive.tw", WorkedExample());
    CMyArchive archive;
    archive.links.Add(kSecondLink);
    for (const std::size_t budget : {std::size_t{0}, std::size_t{4}, std::size_t{20}}) {
        EXPECT_TRUE(SaveArchiveFile(dir.File("archive.tw"), archive, WriteFailingAfter(budget)));
        EXPECT_EQ(dir.Read("archive.tw"), WorkedExample()) << "budget " << budget;
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"});
    }
    ASSERT_FALSE(SaveArchiveFile(dir.File("archive.tw"), archive));
    EXPECT_EQ(dir.Read("archive.tw"), Int32(1) + Record(kSecondLink));
}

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

void Append(CMyArchive& archive, const std::vector<LinkItem>& links)
{
    for (const LinkItem& link : links)
        archive.links.Add(link);
}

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
        TempDir dir;
        CMyArchive archive;
        Append(archive, Numbered(0, 2));
        dir.Write("archive.tw", Stored(archive));
        CMyArchive running;
        CMyArchiveFile file(dir.File("archive.tw"));
        ASSERT_EQ(file.Load(running).outcome, Outcome::Whole);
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
        std::string contents;  // of the linked file; none: it does not exist yet
        std::vector<LinkItem> loaded;
        std::vector<std::string> linkedDirectory;  // the names beside the linked file at the end
    } cases[] = {
        {"a whole archive", "@/real.tw", Stored(earlier), Numbered(0, 2), {"real.tw"}},
        {"through two links", "next", Stored(earlier), Numbered(0, 2), {"real.tw"}},
        {"a damaged archive", "@/real.tw", Int32(3) + Record(Numbered(0)) + Record(Numbered(1)), Numbered(0, 2),
         {"real.tw", "real.tw.damaged"}},
        {"no file yet", "@/real.tw", "", {}, {"real.tw"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        TempDir elsewhere;
        if (!c.contents.empty())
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

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::uint64_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Loads the file in a child process whose address space may grow by no more
// than `allowance` bytes; returns how many records it loaded, -1 when it
// could not tell.
std::int64_t RecordsLoadedWithin(const std::string& path, std::uint64_t allowance)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::int64_t loaded = -1;
        rlimit limit {};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = AddressSpaceInUse() + allowance;
        if (::setrlimit(RLIMIT_AS, &limit) == 0) {
            CMyArchive archive;
            LoadArchiveFile(path, archive);
            loaded = archive.links.GetSize();
        }
        static_cast<void>(::write(fds[1], &loaded, sizeof loaded));
        ::_exit(0);
    }
    ::close(fds[1]);
    std::int64_t loaded = -1;
    if (child < 0 || ::read(fds[0], &loaded, sizeof loaded) != static_cast<ssize_t>(sizeof loaded))
        loaded = -1;
    ::close(fds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return loaded;
}

// Fifteen characters each: std::string holds them inside itself, so an
// archive of such records needs just its array.
LinkItem Compact(int n)
{
    char url[16];
    char headline[16];
    std::snprintf(url, sizeof url, "u/%013d", n);
    std::snprintf(headline, sizeof headline, "h/%013d", n);
    return LinkItem{url, headline, 0, 1, LINK_ARCHIVE_PENDING, n};
}

// A file whose count claims 0x10000000 records: it holds fewer, maybe
// followed by random bytes. Loading it in a process limited to half as much
// again as its records take (and a little for the program's own use) gets
// every record.
TEST(ArchiveMemory, LoadingNeedsLittleMoreThanTheRecordsWhateverTheCountClaims)
{
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers map address space of their own";
    constexpr std::uint64_t kOwnUse = 8 << 20;
    const struct {
        const char* what;
        int records;
        std::size_t randomBytes;
    } cases[] = {
        {"a count that lies", 300'000, 0},
        {"records, then random bytes", 100'000, 16 << 20},
    };
    for (const auto& c : cases) {
        TempDir dir;
        {
            std::string bytes = Int32(0x10000000);
            bytes.reserve(4 + static_cast<std::size_t>(c.records) * Record(Compact(0)).size() + c.randomBytes);
            for (int n = 0; n < c.records; ++n)
                bytes += Record(Compact(n));
            std::mt19937_64 random(7);
            std::vector<std::uint64_t> noise(c.randomBytes / sizeof(std::uint64_t));
            std::generate(noise.begin(), noise.end(), random);
            bytes.append(reinterpret_cast<const char*>(noise.data()), noise.size() * sizeof(std::uint64_t));
            dir.Write("archive.tw", bytes);
        }
        const std::uint64_t need = static_cast<std::uint64_t>(c.records) * sizeof(LinkItem);
        EXPECT_EQ(RecordsLoadedWithin(dir.File("archive.tw"), need + need / 2 + kOwnUse), c.records) << c.what;
    }
}

}  // namespace
