/*
 * Checks the archive's bytes in both directions: a count, then the records one after another.
 * CMyArchive loads and stores them through an ArchiveStream, while ScanArchive and RecordAt read
 * the same bytes in place. Both ways of reading run over one shared table of damaged files and
 * must agree on which records survive.
 */
#include "model/archive_format.h"
#include "support/archive_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Besides returning the links, this checks on every load that no memory stays reserved beyond what
// was kept, as a damaged count or length could ask for far more than the file holds.
std::vector<LinkItem> Loaded(const std::string& bytes)
{
    CMyArchive archive;
    MemorySource source(bytes);
    ArchiveStream ar = ArchiveStream::Loading(source);
    archive.Serialize(ar);
    EXPECT_EQ(archive.links.GetCapacity(), archive.links.GetSize()) << "room for records that were never read";
    // A string has some capacity even when empty, so a short text may exceed its size by that
    // much. Where it is 15, a text of 4 bytes may show 15, but one of 40 must show 40.
    const std::size_t inside = std::string().capacity();
    for (const LinkItem& link : archive.links) {
        for (const std::string* text : {&link.url, &link.headline})
            EXPECT_LE(text->capacity(), std::max(text->size(), inside)) << "room for bytes that were not kept";
    }
    return {archive.links.begin(), archive.links.end()};
}

TEST(ArchiveFormat, TheWorkedExampleLoadsAndSavesByteForByte)
{
    // Ties the fixed example to the helpers that build bytes, so that the other tests can rely on
    // Int32 and Record.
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
    // Two different nonzero values, 7 and 255, show that any such mark becomes 1 instead of being
    // cut to its lowest bit or kept.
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

TEST(ArchiveFormat, DamageEndsTheLoadKeepingEveryWholeRecordBeforeIt)
{
    for (const DamagedFile& file : DamagedFiles())
        EXPECT_EQ(Loaded(file.bytes), file.loaded) << file.what << ", " << file.bytes.size() << " bytes";
}

// Read in place, a file's bytes give the records that loading keeps, and
// the same word on whether the file is whole.
TEST(ArchiveFormat, TheRecordsReadInPlaceAreThoseLoadingKeeps)
{
    for (const DamagedFile& file : DamagedFiles()) {
        std::vector<std::uint64_t> offsets;
        // The scan only reports where each whole record starts; the records themselves are read
        // afterwards with RecordAt.
        const ArchiveScan scan =
            ScanArchive(file.bytes, [&offsets](std::uint64_t offset) { offsets.push_back(offset); });
        std::vector<LinkItem> read;
        std::uint64_t end = 0;
        for (const std::uint64_t offset : offsets) {
            // Each call overwrites end, so after the loop it is the end of the last record.
            const std::optional<ArchiveRecord> record = RecordAt(file.bytes, offset, &end);
            ASSERT_TRUE(record) << file.what;
            read.push_back(record->ToLinkItem());
        }
        EXPECT_EQ(read, file.loaded) << file.what;
        EXPECT_EQ(scan.records, static_cast<std::int32_t>(file.loaded.size())) << file.what;
        // An empty file counts as whole in the table, but a scan does not call it so, having found
        // not even a count.
        EXPECT_EQ(scan.whole, file.whole && !file.bytes.empty()) << file.what;
        // Without records end is still 0 and says nothing about where the scan stopped.
        if (!offsets.empty()) {
            EXPECT_EQ(scan.recordsEnd, end) << file.what;
        }
    }
}

// Bytes changed behind the program's back read as no record, never as
// bytes beyond them.
TEST(ArchiveFormat, ARecordReadInPlaceStaysWithinTheBytes)
{
    const std::string record = Record(kExampleLink);
    // An offset past the end is a case of its own because the size minus the offset would wrap to
    // a huge unsigned number. The two bad lengths stand in front of a good record, so they are
    // read as its first length; -4 taken as unsigned would be 4,294,967,292.
    const struct {
        const char* what;
        std::string bytes;
        std::uint64_t offset;
    } cases[] = {
        {"past the end", record, record.size() + 1},
        {"at the end", record, record.size()},
        {"the last byte missing", record.substr(0, record.size() - 1), 0},
        {"a length beyond the bytes", Int32(std::numeric_limits<std::int32_t>::max()) + record, 0},
        {"a negative length", Int32(-4) + record, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(RecordAt(c.bytes, c.offset)) << c.what;
    // A record written from one read in place is stored byte for byte.
    std::string stored;
    ArchiveStream ar = ArchiveStream::Storing(stored);
    StoreRecord(ar, *RecordAt(record, 0));
    EXPECT_EQ(stored, record);
}

}  // namespace
