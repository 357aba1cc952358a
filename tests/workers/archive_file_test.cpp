#include "model/archive_format.h"
#include "support/archive_records.h"
#include "support/failing_io.h"
#include "support/huge_archives.h"
#include "support/temp_dir.h"
#include "workers/archive_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Outcome = ArchiveLoad::Outcome;

// A file without a single byte is empty; any other is whole or damaged as
// its records are.
Outcome OutcomeOf(const DamagedFile& file)
{
    if (file.bytes.empty())
        return Outcome::Empty;
    return file.whole ? Outcome::Whole : Outcome::Damaged;
}

TEST(ArchiveFile, LoadingReadsTheFileAndNeverChangesIt)
{
    TempDir dir;
    for (const DamagedFile& file : DamagedFiles()) {
        dir.Write("archive.tw", file.bytes);
        CMyArchive archive;
        const ArchiveLoad loaded = LoadArchiveFile(dir.File("archive.tw"), archive);
        EXPECT_EQ(std::vector<LinkItem>(archive.links.begin(), archive.links.end()), file.loaded) << file.what;
        EXPECT_EQ(loaded.outcome, OutcomeOf(file)) << file.what;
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
                      "Headline " + std::to_string(i),
                      static_cast<std::uint8_t>(i % 2),
                      static_cast<std::uint8_t>(i % 3 == 0),
                      i % 3,
                      std::int64_t{i} * 1'000'003};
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
        rlimit limit{};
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

// What a loading process may take for itself beyond the records.
constexpr std::uint64_t kOwnUse = 8 << 20;

// A file whose count claims 0x10000000 records: it holds fewer, maybe
// followed by random bytes. Loading it in a process limited to half as much
// again as its records take (and a little for the program's own use) gets
// every record.
TEST(ArchiveMemory, LoadingNeedsLittleMoreThanTheRecordsWhateverTheCountClaims)
{
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers map address space of their own";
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

// Heap bytes a string takes beyond the record's array.
std::uint64_t HeapOf(const std::string& text)
{
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

// One record whose address length claims nearly the whole file, its bytes
// zero (a sparse file) or random: the load keeps the record with what comes
// before the first zero, in a process limited to half as much again as
// that record takes and a little for the program's own use.
TEST(ArchiveMemory, AHugeAddressLengthCostsOnlyTheBytesKept)
{
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers map address space of their own";
    const struct {
        const char* what;
        LinkItem (*write)(const std::string& path);
    } cases[] = {
        {"a sparse file of 1 GiB", [](const std::string& path) { return WriteSparseArchive(path, 1 << 30); }},
        {"256 MiB of random bytes", [](const std::string& path) { return WriteRandomArchive(path, 256 << 20, 7); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const LinkItem kept = c.write(dir.File("archive.tw"));
        CMyArchive archive;
        EXPECT_EQ(LoadArchiveFile(dir.File("archive.tw"), archive).outcome, Outcome::Whole) << c.what;
        EXPECT_EQ(std::vector<LinkItem>(archive.links.begin(), archive.links.end()), std::vector<LinkItem>{kept})
            << c.what;
        const std::uint64_t need = sizeof(LinkItem) + HeapOf(kept.url) + HeapOf(kept.headline);
        EXPECT_EQ(RecordsLoadedWithin(dir.File("archive.tw"), need + need / 2 + kOwnUse), 1) << c.what;
    }
}

}  // namespace
