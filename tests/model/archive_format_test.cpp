#include "model/archive_format.h"
#include "support/archive_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<LinkItem> Loaded(const std::string& bytes)
{
    CMyArchive archive;
    MemorySource source(bytes);
    ArchiveStream ar = ArchiveStream::Loading(source);
    archive.Serialize(ar);
    EXPECT_EQ(archive.links.GetCapacity(), archive.links.GetSize()) << "room for records that were never read";
    const std::size_t inside = std::string().capacity();
    for (const LinkItem& link : archive.links) {
        for (const std::string* text : {&link.url, &link.headline})
            EXPECT_LE(text->capacity(), std::max(text->size(), inside)) << "room for bytes that were not kept";
    }
    return {archive.links.begin(), archive.links.end()};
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

TEST(ArchiveFormat, DamageEndsTheLoadKeepingEveryWholeRecordBeforeIt)
{
    for (const DamagedFile& file : DamagedFiles())
        EXPECT_EQ(Loaded(file.bytes), file.loaded) << file.what << ", " << file.bytes.size() << " bytes";
}

}  // namespace
