#pragma once

#include "framework/atomic_file.h"
#include "model/link_array.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// Where a loading stream takes its bytes from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills `data` with up to `size` bytes; fewer only at the end or on an
    // error.
    virtual std::size_t Read(char* data, std::size_t size) = 0;
    // How many bytes the source claims to hold in all, read or not.
    virtual std::uint64_t Size() const = 0;
    // The next Read starts at `offset` from the beginning.
    virtual void Seek(std::uint64_t offset) = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_all(bytes), m_bytes(bytes) {}
    std::size_t Read(char* data, std::size_t size) override;
    std::uint64_t Size() const override { return m_all.size(); }
    void Seek(std::uint64_t offset) override;

private:
    std::string_view m_all;
    std::string_view m_bytes;  // what is still to be read
};

// The archive file as a stream of little-endian integers and raw bytes, in
// one direction: loading from a ByteSource, or storing into a string or a
// sink. It knows nothing of records; CMyArchive::Serialize does.
class ArchiveStream {
public:
    static ArchiveStream Loading(ByteSource& source) { return ArchiveStream(&source, nullptr, {}); }
    static ArchiveStream Storing(std::string& out) { return ArchiveStream(nullptr, &out, {}); }
    // Hands the bytes to `sink` in pieces of about a megabyte; Finish hands
    // over the rest. After the sink's first error nothing more goes to it.
    static ArchiveStream Storing(ContentsSink sink) { return ArchiveStream(nullptr, nullptr, std::move(sink)); }

    bool IsStoring() const { return m_out != nullptr || m_sink; }

    // Storing: hands the bytes still held to the sink; returns its first
    // error.
    std::error_code Finish();

    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteByte(std::uint8_t value);
    void WriteBytes(std::string_view bytes);

    // Each read is all or nothing: false when the source cannot supply the
    // whole value.
    bool ReadInt32(std::int32_t& value);
    bool ReadInt64(std::int64_t& value);
    bool ReadByte(std::uint8_t& value);
    // Passes over `size` bytes and keeps those before the first `stop` among
    // them, in a string of just that length: memory follows the bytes kept,
    // never the length announced.
    bool ReadBytesBefore(std::string& bytes, std::size_t size, char stop);
    // Passes over `size` bytes; false when the source cannot hold them.
    bool SkipBytes(std::uint64_t size);
    // Loading: reads again from `offset`, an earlier Consumed().
    void Rewind(std::uint64_t offset);

    // Bytes the source still claims to hold: the most that any length read
    // from it can honestly announce.
    std::uint64_t Remaining() const { return m_sourceSize - m_consumed; }
    // Bytes taken from the source so far.
    std::uint64_t Consumed() const { return m_consumed; }

private:
    ArchiveStream(ByteSource* source, std::string* out, ContentsSink sink);
    std::string& Out() { return m_out ? *m_out : m_pending; }
    void PassOnWhenFull();
    void PassOn();
    template <class Unsigned>
    void WriteLittleEndian(Unsigned bits);
    template <class Unsigned>
    bool ReadLittleEndian(Unsigned& bits);
    bool ReadRaw(char* data, std::size_t size);
    bool ScanTo(char stop, std::size_t size, std::size_t& before);
    bool Refill();

    ByteSource* m_source;
    std::string* m_out;
    ContentsSink m_sink;
    std::string m_pending;  // what is not yet handed to the sink
    std::error_code m_sinkError;
    std::vector<char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_end = 0;
    std::uint64_t m_sourceSize = 0;
    std::uint64_t m_consumed = 0;
};

// The archive: every link that has left the current headlines, oldest
// first. Never pruned.
class CMyArchive {
public:
    // The one place that knows the file format. Storing writes the count and
    // every record; loading appends the whole records it finds and stops
    // silently at the first damage. Loading returns whether it read a count
    // and every record the count names (true when storing). Loading reads
    // the records twice: once to count the whole ones, then into an array
    // grown once to exactly that size, so its memory is what the records
    // need, whatever the count claims.
    bool Serialize(ArchiveStream& ar);

    // Stores the records from index `from` on, without the count: the tail
    // that makes a file of `from` records one of all of them.
    void StoreRecords(ArchiveStream& ar, std::int32_t from) const;

    CLinkArray links;
};

// A record as it lies among a file's bytes, read in place: its texts cut
// at their first zero byte and its flags made 0 or 1, as loading reads them.
struct ArchiveRecord {
    std::string_view url;
    std::string_view headline;
    std::uint8_t isNew = 0;
    std::uint8_t gone = 0;
    std::int32_t state = 0;
    std::int64_t firstSeen = 0;

    // A link's record, its texts in the link.
    static ArchiveRecord Of(const LinkItem& link);
    LinkItem ToLinkItem() const;
};

// The record that begins at `offset` of `bytes`, where it lies whole within
// them; `end`, when given, receives the offset just past it.
std::optional<ArchiveRecord> RecordAt(std::string_view bytes, std::uint64_t offset, std::uint64_t* end = nullptr);

// The two texts of a record, for a pass that reads nothing else: as stored,
// where `zeroEnds` says that a text reads only up to its first zero byte
// (FoldedSearch::FoundInStored).
struct ArchiveTexts {
    std::string_view url;
    std::string_view headline;
    bool zeroEnds = false;
};

// The texts of the record that begins at `offset`, where the record lies
// whole within `bytes`, as RecordAt would find it.
std::optional<ArchiveTexts> TextsAt(std::string_view bytes, std::uint64_t offset);

// Stores one record as Serialize does.
void StoreRecord(ArchiveStream& ar, const ArchiveRecord& record);

// What a pass over a whole file's bytes found, as loading would.
struct ArchiveScan {
    bool whole = false;            // a count and every record it names
    std::int32_t records = 0;      // whole records found
    std::uint64_t recordsEnd = 0;  // just past the last of them
};

// Finds the whole records of an archive file's bytes, as loading does,
// without copying any: `found` receives each one's offset, oldest first.
ArchiveScan ScanArchive(std::string_view bytes, const std::function<void(std::uint64_t offset)>& found);

// The count that opens the file, as stored.
std::string ArchiveCount(std::int32_t count);

// The smallest record: two empty strings and the marks.
inline constexpr std::uint64_t kMinArchiveRecordSize = 22;
