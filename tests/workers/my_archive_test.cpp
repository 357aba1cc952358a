#include "support/failing_io.h"
#include "support/temp_dir.h"
#include "workers/my_archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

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
    EXPECT_LE(archive.links.GetCapacity(), bytes.size() / kMinArchiveRecordSize) << "allocated beyond the file";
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

struct DamagedFile {
    const char* what;
    std::string bytes;
    std::vector<LinkItem> loaded;
};

std::vector<DamagedFile> DamagedFiles()
{
    const std::string first = Record(kExampleLink);
    const std::string second = Record(kSecondLink);
    const std::vector<LinkItem> firstOnly{kExampleLink};
    std::vector<DamagedFile> files = {
        {"empty file", "", {}},
        {"shorter than the count", Int32(1).substr(0, 3), {}},
        {"count zero", Int32(0) + first, {}},
        {"negative count", Int32(-1) + first, {}},
        {"count larger than the records", Int32(3) + first + second, {kExampleLink, kSecondLink}},
        {"huge count in a small file", Int32(std::numeric_limits<std::int32_t>::max()) + first, firstOnly},
        {"bytes after the last record", Int32(1) + first + second, firstOnly},
        {"negative url length", Int32(2) + first + Int32(-1) + second, firstOnly},
        {"headline longer than what is left", Int32(2) + first + Text("u2") + Int32(1000) + "Second", firstOnly},
        {"huge length in a small file", Int32(1) + Int32(std::numeric_limits<std::int32_t>::max()) + "abc", {}},
        {"zero byte ends a string",
         Int32(1) + Record({std::string("a\0b", 3), std::string("H\0i", 3), 0, 1, 1, 9}),
         {LinkItem{"a", "H", 0, 1, 1, 9}}},
    };
    // A second record cut inside any of its fields.
    for (std::size_t cut = 0; cut < second.size(); ++cut)
        files.push_back({"second record cut", Int32(2) + first + second.substr(0, cut), firstOnly});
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
        LoadArchiveFile(dir.File("archive.tw"), archive);
        EXPECT_EQ(std::vector<LinkItem>(archive.links.begin(), archive.links.end()), file.loaded) << file.what;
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

}  // namespace
