#pragma once

#include "framework/atomic_file.h"
#include "model/link_array.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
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
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t Read(char* data, std::size_t size) override;
    std::uint64_t Size() const override { return m_size; }

private:
    std::string_view m_bytes;
    std::uint64_t m_size = m_bytes.size();
};

// The archive file as a stream of little-endian integers and raw bytes, in
// one direction: loading from a ByteSource, or storing into a string. It
// knows nothing of records; CMyArchive::Serialize does.
class ArchiveStream {
public:
    static ArchiveStream Loading(ByteSource& source) { return ArchiveStream(&source, nullptr); }
    static ArchiveStream Storing(std::string& out) { return ArchiveStream(nullptr, &out); }

    bool IsStoring() const { return m_out != nullptr; }

    // Room for `size` more bytes when storing, so a large archive is not
    // copied while it grows.
    void Reserve(std::uint64_t size) { m_out->reserve(m_out->size() + static_cast<std::size_t>(size)); }
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteByte(std::uint8_t value);
    void WriteBytes(std::string_view bytes);

    // Each read is all or nothing: false when the source cannot supply the
    // whole value.
    bool ReadInt32(std::int32_t& value);
    bool ReadInt64(std::int64_t& value);
    bool ReadByte(std::uint8_t& value);
    bool ReadBytes(std::string& bytes, std::size_t size);

    // Bytes the source still claims to hold: the most that any length read
    // from it can honestly announce.
    std::uint64_t Remaining() const { return m_sourceSize - m_consumed; }

private:
    ArchiveStream(ByteSource* source, std::string* out);
    template <class Unsigned>
    void WriteLittleEndian(Unsigned bits);
    template <class Unsigned>
    bool ReadLittleEndian(Unsigned& bits);
    bool ReadRaw(char* data, std::size_t size);
    bool Refill();

    ByteSource* m_source;
    std::string* m_out;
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
    // silently at the first damage.
    void Serialize(ArchiveStream& ar);

    CLinkArray links;
};

// The smallest record: two empty strings and the marks.
inline constexpr std::uint64_t kMinArchiveRecordSize = 22;

// Appends the records of the file at `path` to `archive`. A missing file is
// created empty; an existing one is never shortened. Failures end the load
// quietly, keeping the records read so far.
void LoadArchiveFile(const std::string& path, CMyArchive& archive);

// Replaces the file at `path` with the whole archive; a failed save leaves
// the previous file as it was.
std::error_code SaveArchiveFile(const std::string& path, CMyArchive& archive, const WriteFunction& write = {});
