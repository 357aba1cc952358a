/*
 * Builds link archive files by hand, so that tests can hold the program's stored bytes and loaded
 * links against an independent source. Small encoders turn single values into bytes, Record joins
 * them into one link, and ArchiveFileOf puts a count in front of the records. DamagedFiles puts
 * the same pieces together in broken or borderline ways and pairs each file with the links
 * expected from it. Stored and SnapshotRecords run the program's own storing and reading code
 * instead.
 */
#include "support/archive_records.h"

#include "model/archive_format.h"
#include "model/archive_snapshot.h"

#include <limits>

// Lowest byte first, whatever the byte order of the machine. The cast to unsigned makes the shift
// plain for negative values: -1 gives four 0xFF bytes, 1000 gives E8 03 00 00.
std::string Int32(std::int32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

namespace {

std::string Int64(std::int64_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 64; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> shift) & 0xFF));
    return bytes;
}

// The length counts bytes, zero bytes included, so a text with a zero inside is written whole.
std::string Text(const std::string& text)
{
    return Int32(static_cast<std::int32_t>(text.size())) + text;
}

}  // namespace

// The order and widths are the file format. Everything but the characters takes 4 + 4 + 1 + 1 + 4
// + 8 = 22 bytes, so kExampleLink, with three and two characters, takes 27.
std::string Record(const LinkItem& link)
{
    return Text(link.url) + Text(link.headline) + std::string(1, static_cast<char>(link.isNew))
           + std::string(1, static_cast<char>(link.gone)) + Int32(link.state) + Int64(link.firstSeen);
}

// Constants at namespace scope are local to their file by default; the extern declarations in the
// header make these two visible to the tests.
const LinkItem kExampleLink{"a/b", "Hi", 0, 1, LINK_ARCHIVE_PENDING, 1120435200};
// The negative time fills the upper bytes of the 64-bit field with 0xFF, which a reader that takes
// only 32 bits or drops the sign would get wrong.
const LinkItem kSecondLink{"u2", "Second", 1, 0, LINK_ARCHIVE_PENDING, -5};

std::string WorkedExample()
{
    // Literal bytes, so that a mistake in Int32 or Record cannot hide in both sides of a
    // comparison.
    const unsigned char bytes[] = {0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x61, 0x2F, 0x62,
                                   0x02, 0x00, 0x00, 0x00, 0x48, 0x69, 0x00, 0x01, 0x01, 0x00, 0x00,
                                   0x00, 0x00, 0x7C, 0xC8, 0x42, 0x00, 0x00, 0x00, 0x00};
    // The size has to be given: the second byte is zero, and a string made from the pointer alone
    // would end there.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string Stored(CMyArchive& archive)
{
    std::string bytes;
    ArchiveStream ar = ArchiveStream::Storing(bytes);
    archive.Serialize(ar);
    return bytes;
}

std::vector<DamagedFile> DamagedFiles()
{
    const std::string first = Record(kExampleLink);
    // Two and six characters make this 22 + 2 + 6 = 30 bytes. The last loop therefore adds 30
    // files, from cut 0, where the second record is missing entirely, to cut 29, where it lacks
    // one byte.
    const std::string second = Record(kSecondLink);
    const std::vector<LinkItem> firstOnly{kExampleLink};
    // `loaded` and `whole` are separate expectations: a damaged file still yields the links before
    // the damage, and bytes left over after the counted records do not make a file damaged.
    std::vector<DamagedFile> files = {
        {"empty file", "", {}, false},
        {"shorter than the count", Int32(1).substr(0, 3), {}, false},
        {"count zero", Int32(0) + first, {}, true},
        {"negative count", Int32(-1) + first, {}, false},
        {"count larger than the records", Int32(3) + first + second, {kExampleLink, kSecondLink}, false},
        {"huge count in a small file", Int32(std::numeric_limits<std::int32_t>::max()) + first, firstOnly, false},
        {"bytes after the last record", Int32(1) + first + second, firstOnly, true},
        {"negative url length", Int32(2) + first + Int32(-1) + second, firstOnly, false},
        {"headline longer than what is left", Int32(2) + first + Text("u2") + Int32(1000) + "Second", firstOnly, false},
        {"huge length in a small file", Int32(1) + Int32(std::numeric_limits<std::int32_t>::max()) + "abc", {}, false},
        {"zero byte ends a string",
         Int32(1) + Record({std::string("a\0b", 3), std::string("H\0i", 3), 0, 1, 1, 9}),
         {LinkItem{"a", "H", 0, 1, 1, 9}},
         true},
    };
    // Strings longer than the reader's buffer, cut by a zero byte near
    // their start or near their end, and a record after them.
    const std::string longTail(200'000, 'x');
    // The url is 18 characters, a zero byte and the tail, 200,019 bytes in all. Only the 18 are
    // kept, but the reader must pass over the rest to find the headline.
    const LinkItem early{"http://news.test/a" + std::string(1, '\0') + longTail, "Early", 0, 1, 1, 10};
    const LinkItem late{"http://news.test/b", longTail + std::string(1, '\0') + "tail", 1, 0, 1, 11};
    files.push_back({"zero byte early in a long string",
                     Int32(2) + Record(early) + second,
                     {LinkItem{"http://news.test/a", "Early", 0, 1, 1, 10}, kSecondLink},
                     true});
    // Here 200,000 characters are kept and only the zero byte and "tail" are dropped. The second
    // link after it shows that reading went on at the right place.
    files.push_back({"zero byte late in a long string",
                     Int32(2) + Record(late) + second,
                     {LinkItem{"http://news.test/b", longTail, 1, 0, 1, 11}, kSecondLink},
                     true});
    // A second record cut inside any of its fields.
    for (std::size_t cut = 0; cut < second.size(); ++cut)
        files.push_back({"second record cut", Int32(2) + first + second.substr(0, cut), firstOnly, false});
    return files;
}

// Odd numbers are marked gone, so a run of links holds both kinds. Link 7 ends in "/7", is gone
// and was first seen at 1,100,000,007.
LinkItem NumberedLink(int n)
{
    return LinkItem{"http://news.test/" + std::to_string(n),
                    "Headline " + std::to_string(n),
                    0,
                    static_cast<std::uint8_t>(n % 2),
                    LINK_ARCHIVE_PENDING,
                    1'100'000'000 + n};
}

// Empty when `from` is not below `to`.
std::vector<LinkItem> NumberedLinks(int from, int to)
{
    std::vector<LinkItem> links;
    for (int n = from; n < to; ++n)
        links.push_back(NumberedLink(n));
    return links;
}

// The left side is taken by value, so the caller's vector stays as it was and adding a vector to
// itself works.
std::vector<LinkItem> operator+(std::vector<LinkItem> a, const std::vector<LinkItem>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// No links give a file of four zero bytes, the count alone.
std::string ArchiveFileOf(const std::vector<LinkItem>& links)
{
    std::string bytes = Int32(static_cast<std::int32_t>(links.size()));
    for (const LinkItem& link : links)
        bytes += Record(link);
    return bytes;
}

// A result shorter than Count() means that a record could not be read.
std::vector<LinkItem> SnapshotRecords(const ArchiveSnapshot& snapshot)
{
    std::vector<LinkItem> links;
    const ArchiveSnapshot::Reader reader = snapshot.Read();
    for (std::int32_t n = 0; n < snapshot.Count(); ++n) {
        const std::optional<ArchiveRecord> record = reader.At(n);
        if (!record)
            break;
        links.push_back(record->ToLinkItem());
    }
    return links;
}
