#include "model/archive_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace {

constexpr std::size_t kLoadBufferSize = 64 * 1024;
// Large pieces keep the writes few; small enough that nothing large is held.
constexpr std::size_t kStoreChunkSize = 1024 * 1024;

void WriteString(ArchiveStream& ar, std::string_view text)
{
    ar.WriteInt32(static_cast<std::int32_t>(text.size()));
    ar.WriteBytes(text);
}

// A length that is negative or larger than what is left is damage. A zero
// byte ends the stored text; the bytes after it, up to the length, are
// passed over and never held.
bool ReadString(ArchiveStream& ar, std::string& text)
{
    std::int32_t length = 0;
    return ar.ReadInt32(length) && length >= 0 && ar.ReadBytesBefore(text, static_cast<std::size_t>(length), '\0');
}

bool SkipString(ArchiveStream& ar)
{
    std::int32_t length = 0;
    return ar.ReadInt32(length) && length >= 0 && ar.SkipBytes(static_cast<std::uint64_t>(length));
}

// The marks after the two strings: two flags, the state, the first-seen time.
constexpr std::uint64_t kRecordMarksSize = 1 + 1 + 4 + 8;

// How many of the next `count` records are whole, read without keeping
// anything.
std::int32_t CountWholeRecords(ArchiveStream& ar, std::int32_t count)
{
    std::int32_t whole = 0;
    while (whole < count && SkipString(ar) && SkipString(ar) && ar.SkipBytes(kRecordMarksSize))
        ++whole;
    return whole;
}

void WriteRecord(ArchiveStream& ar, const LinkItem& link)
{
    StoreRecord(ar, ArchiveRecord::Of(link));
}

bool ReadFlag(ArchiveStream& ar, std::uint8_t& flag)
{
    if (!ar.ReadByte(flag))
        return false;
    // Any nonzero byte counts as set, so a stored 7 loads as 1 and is written back as 1.
    flag = flag != 0 ? 1 : 0;
    return true;
}

bool ReadRecord(ArchiveStream& ar, LinkItem& link)
{
    return ReadString(ar, link.url) && ReadString(ar, link.headline) && ReadFlag(ar, link.isNew)
           && ReadFlag(ar, link.gone) && ar.ReadInt32(link.state) && ar.ReadInt64(link.firstSeen);
}

// Reads the file's values where they lie; each read checks that the value
// lies whole within the bytes, and a failed one moves nothing.
class InPlaceReader {
public:
    InPlaceReader(std::string_view bytes, std::uint64_t at) : m_bytes(bytes), m_at(at) {}

    std::uint64_t At() const { return m_at; }

    bool Skip(std::uint64_t size)
    {
        if (m_at > m_bytes.size() || size > m_bytes.size() - m_at)
            return false;
        m_at += size;
        return true;
    }

    // Read in one piece where the machine is little-endian too: a search
    // reads millions of them.
    template <class Unsigned>
    bool LittleEndian(Unsigned& bits)
    {
        const std::uint64_t from = m_at;
        if (!Skip(sizeof(Unsigned)))
            return false;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bits, m_bytes.data() + from, sizeof bits);
        } else {
            bits = 0;
            for (std::size_t i = sizeof(Unsigned); i-- > 0;)
                bits = static_cast<Unsigned>((bits << 8) | static_cast<unsigned char>(m_bytes[from + i]));
        }
        return true;
    }

    // A signed number, stored as its two's complement.
    template <class Signed>
    bool Number(Signed& value)
    {
        std::make_unsigned_t<Signed> bits = 0;
        if (!LittleEndian(bits))
            return false;
        value = static_cast<Signed>(bits);
        return true;
    }

    bool Flag(std::uint8_t& flag)
    {
        std::uint8_t byte = 0;
        if (!LittleEndian(byte))
            return false;
        flag = byte != 0 ? 1 : 0;
        return true;
    }

    // A length, then that many bytes, of which those before the first zero
    // byte are the text.
    bool Text(std::string_view& text)
    {
        if (!StoredText(text))
            return false;
        text = text.substr(0, std::min(text.find('\0'), text.size()));
        return true;
    }

    // The same bytes, zero bytes and all.
    bool StoredText(std::string_view& text)
    {
        std::int32_t length = 0;
        if (!SkipText(&length))
            return false;
        text = m_bytes.substr(static_cast<std::size_t>(m_at) - static_cast<std::size_t>(length),
                              static_cast<std::size_t>(length));
        return true;
    }

    bool SkipText(std::int32_t* skipped = nullptr)
    {
        std::int32_t length = 0;
        const std::uint64_t from = m_at;
        if (!Number(length) || length < 0 || !Skip(static_cast<std::uint64_t>(length))) {
            m_at = from;
            return false;
        }
        if (skipped)
            *skipped = length;
        return true;
    }

private:
    std::string_view m_bytes;
    std::uint64_t m_at;
};

}  // namespace

std::size_t MemorySource::Read(char* data, std::size_t size)
{
    const std::size_t taken = std::min(size, m_bytes.size());
    std::memcpy(data, m_bytes.data(), taken);
    m_bytes.remove_prefix(taken);
    return taken;
}

void MemorySource::Seek(std::uint64_t offset)
{
    // An offset past the end leaves nothing to read, since substr would throw for it.
    m_bytes = m_all.substr(static_cast<std::size_t>(std::min<std::uint64_t>(offset, m_all.size())));
}

ArchiveStream::ArchiveStream(ByteSource* source, std::string* out, ContentsSink sink)
    : m_source(source), m_out(out), m_sink(std::move(sink))
{
    if (m_source) {
        m_sourceSize = m_source->Size();
        // A source smaller than the usual buffer gets one of its own size: 100 bytes need only
        // 100.
        m_buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kLoadBufferSize, m_sourceSize)));
    }
    // The extra room lets the string that carries a piece past the chunk size fit without a
    // reallocation, as long as it is not longer than that room.
    if (m_sink)
        m_pending.reserve(kStoreChunkSize + kLoadBufferSize);
}

void ArchiveStream::PassOnWhenFull()
{
    if (m_sink && m_pending.size() >= kStoreChunkSize)
        PassOn();
}

// The sink may hand back another buffer; it gets the room a piece needs.
void ArchiveStream::PassOn()
{
    if (!m_sinkError)
        m_sinkError = m_sink(m_pending);
    // Cleared after an error too, so a failed store runs to its end without piling up bytes.
    m_pending.clear();
    m_pending.reserve(kStoreChunkSize + kLoadBufferSize);
}

std::error_code ArchiveStream::Finish()
{
    if (m_sink && !m_pending.empty())
        PassOn();
    return m_sinkError;
}

// The lowest byte goes first whatever the machine's own order: 0x01020304 is stored as 04 03 02
// 01.
template <class Unsigned>
void ArchiveStream::WriteLittleEndian(Unsigned bits)
{
    char bytes[sizeof(Unsigned)];
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    Out().append(bytes, sizeof bytes);
}

void ArchiveStream::WriteInt32(std::int32_t value)
{
    WriteLittleEndian(static_cast<std::uint32_t>(value));
}

void ArchiveStream::WriteInt64(std::int64_t value)
{
    WriteLittleEndian(static_cast<std::uint64_t>(value));
}

void ArchiveStream::WriteByte(std::uint8_t value)
{
    Out().push_back(static_cast<char>(value));
}

// Strings are the only writes of any length; the stream passes its bytes on
// after one, so the pieces stay near their size.
void ArchiveStream::WriteBytes(std::string_view bytes)
{
    Out().append(bytes);
    PassOnWhenFull();
}

template <class Unsigned>
bool ArchiveStream::ReadLittleEndian(Unsigned& bits)
{
    unsigned char bytes[sizeof(Unsigned)];
    if (!ReadRaw(reinterpret_cast<char*>(bytes), sizeof bytes))
        return false;
    bits = 0;
    // Runs from the last byte down, so the highest is shifted up first: 04 03 02 01 gives
    // 0x01020304 again.
    for (std::size_t i = sizeof(Unsigned); i-- > 0;)
        bits = static_cast<Unsigned>((bits << 8) | bytes[i]);
    return true;
}

bool ArchiveStream::ReadInt32(std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!ReadLittleEndian(bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool ArchiveStream::ReadInt64(std::int64_t& value)
{
    std::uint64_t bits = 0;
    if (!ReadLittleEndian(bits))
        return false;
    value = static_cast<std::int64_t>(bits);
    return true;
}

bool ArchiveStream::ReadByte(std::uint8_t& value)
{
    char byte = 0;
    if (!ReadRaw(&byte, 1))
        return false;
    value = static_cast<std::uint8_t>(byte);
    return true;
}

// The kept bytes are found first, a buffer at a time, and only then copied
// into a string made to their length; the swap hands back whatever room the
// string held before.
bool ArchiveStream::ReadBytesBefore(std::string& bytes, std::size_t size, char stop)
{
    if (size > Remaining())
        return false;
    const std::uint64_t start = m_consumed;
    std::size_t kept = 0;
    if (!ScanTo(stop, size, kept))
        return false;
    const std::uint64_t buffered = m_consumed - m_position;  // where the buffer's bytes start
    if (start >= buffered) {
        std::string(m_buffer.data() + (start - buffered), kept).swap(bytes);
    } else {
        // Longer than a buffer: read again from where it began.
        Rewind(start);
        std::string text(kept, '\0');
        // A stop byte now is a source that changed between the readings.
        if (!ReadRaw(text.data(), kept) || std::memchr(text.data(), stop, kept) != nullptr)
            return false;
        text.swap(bytes);
    }
    return SkipBytes(size - kept);
}

// Moves over the bytes before the first `stop` within the next `size`,
// leaving the stop byte unread; `before` is how many they were.
bool ArchiveStream::ScanTo(char stop, std::size_t size, std::size_t& before)
{
    before = 0;
    while (before < size) {
        if (m_position == m_end && !Refill())
            return false;
        const char* from = m_buffer.data() + m_position;
        const std::size_t span = std::min(size - before, m_end - m_position);
        const auto* found = static_cast<const char*>(std::memchr(from, stop, span));
        const std::size_t passed = found != nullptr ? static_cast<std::size_t>(found - from) : span;
        m_position += passed;
        m_consumed += passed;
        before += passed;
        if (found != nullptr)
            break;
    }
    return true;
}

bool ArchiveStream::SkipBytes(std::uint64_t size)
{
    if (size > Remaining())
        return false;
    const std::size_t buffered = m_end - m_position;
    if (size <= buffered) {
        m_position += static_cast<std::size_t>(size);
        m_consumed += size;
        return true;
    }
    // Past what is buffered: the source goes straight to the end of the skip.
    Rewind(m_consumed + size);
    return true;
}

// Drops the buffered bytes, which belong to the old position; the next read refills from the new
// one. SkipBytes uses it to go forward as well. With 90 bytes consumed and 10 still buffered, a
// skip of 50 seeks to 140, counted from what was consumed and not from where the source stands.
void ArchiveStream::Rewind(std::uint64_t offset)
{
    m_source->Seek(offset);
    m_position = 0;
    m_end = 0;
    m_consumed = offset;
}

bool ArchiveStream::ReadRaw(char* data, std::size_t size)
{
    if (size > Remaining())
        return false;
    while (size > 0) {
        if (m_position == m_end && !Refill())
            return false;
        // A value may straddle two buffers, so each turn copies what is there and the next one
        // refills.
        const std::size_t taken = std::min(size, m_end - m_position);
        std::memcpy(data, m_buffer.data() + m_position, taken);
        m_position += taken;
        m_consumed += taken;
        data += taken;
        size -= taken;
    }
    return true;
}

bool ArchiveStream::Refill()
{
    m_position = 0;
    m_end = m_buffer.empty() ? 0 : m_source->Read(m_buffer.data(), m_buffer.size());
    // Nothing read means the source ended before the size it claimed, and the read under way
    // fails.
    return m_end > 0;
}

bool CMyArchive::Serialize(ArchiveStream& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(links.GetSize());
        StoreRecords(ar, 0);
        // A sink's error does not show in this result; Finish returns it.
        return true;
    }

    std::int32_t count = 0;
    if (!ar.ReadInt32(count) || count < 0)
        return false;
    if (count == 0)
        return true;
    // The second reading starts here, just behind the count.
    const std::uint64_t firstRecord = ar.Consumed();
    const std::int32_t whole = CountWholeRecords(ar, count);
    ar.Rewind(firstRecord);

    const std::int32_t start = links.GetSize();
    std::int32_t loaded = start;
    try {
        // Added in 64 bits and capped, so that appending to a long list cannot overflow the 32-bit
        // size.
        links.SetSize(static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{start} + whole, std::numeric_limits<std::int32_t>::max())));
        // Moves on only after a complete record, so a half-read one lies at `loaded` and is cut
        // off below.
        for (; loaded < links.GetSize(); ++loaded) {
            if (!ReadRecord(ar, links[loaded]))
                break;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory counts as damage: keep what is whole.
    }
    // A source that changed between the two readings ends the load early.
    links.SetSize(loaded);
    // With 10 links present, a count of 5 and 3 whole records, the list grows to 13 and the result
    // is false, since 3 is not 5.
    return loaded - start == count;
}

void CMyArchive::StoreRecords(ArchiveStream& ar, std::int32_t from) const
{
    for (std::int32_t i = from; i < links.GetSize(); ++i)
        WriteRecord(ar, links[i]);
}

ArchiveRecord ArchiveRecord::Of(const LinkItem& link)
{
    return ArchiveRecord{link.url, link.headline, link.isNew, link.gone, link.state, link.firstSeen};
}

LinkItem ArchiveRecord::ToLinkItem() const
{
    return LinkItem{std::string(url), std::string(headline), isNew, gone, state, firstSeen};
}

std::optional<ArchiveRecord> RecordAt(std::string_view bytes, std::uint64_t offset, std::uint64_t* end)
{
    InPlaceReader in(bytes, offset);
    ArchiveRecord record;
    if (!(in.Text(record.url) && in.Text(record.headline) && in.Flag(record.isNew) && in.Flag(record.gone)
          && in.Number(record.state) && in.Number(record.firstSeen)))
        return std::nullopt;
    if (end)
        *end = in.At();
    return record;
}

std::optional<ArchiveTexts> TextsAt(std::string_view bytes, std::uint64_t offset)
{
    InPlaceReader in(bytes, offset);
    ArchiveTexts texts;
    if (!(in.StoredText(texts.url) && in.StoredText(texts.headline) && in.Skip(kRecordMarksSize)))
        return std::nullopt;
    texts.zeroEnds = true;
    return texts;
}

void StoreRecord(ArchiveStream& ar, const ArchiveRecord& record)
{
    WriteString(ar, record.url);
    WriteString(ar, record.headline);
    ar.WriteByte(record.isNew != 0 ? 1 : 0);
    ar.WriteByte(record.gone != 0 ? 1 : 0);
    ar.WriteInt32(record.state);
    ar.WriteInt64(record.firstSeen);
}

ArchiveScan ScanArchive(std::string_view bytes, const std::function<void(std::uint64_t offset)>& found)
{
    ArchiveScan scan;
    InPlaceReader in(bytes, 0);
    std::int32_t count = 0;
    if (!in.Number(count) || count < 0)
        return scan;
    scan.recordsEnd = in.At();
    while (scan.records < count) {
        const std::uint64_t offset = in.At();
        if (!(in.SkipText() && in.SkipText() && in.Skip(kRecordMarksSize)))
            break;
        found(offset);
        ++scan.records;
        scan.recordsEnd = in.At();
    }
    scan.whole = scan.records == count;
    return scan;
}

std::string ArchiveCount(std::int32_t count)
{
    std::string bytes;
    ArchiveStream ar = ArchiveStream::Storing(bytes);
    ar.WriteInt32(count);
    return bytes;
}
