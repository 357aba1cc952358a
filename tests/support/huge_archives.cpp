/*
 * Writes archives whose single record announces an address of a chosen length, to test loading
 * with sizes that would be wasteful to hold in memory. Create writes the count and the address
 * length, the caller supplies or skips the address bytes, and Close adds the rest of the record
 * and checks the outcome. `addressLength` must not be negative.
 */
#include "support/huge_archives.h"

#include "support/archive_records.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

const LinkItem kHugeAddressLink{"", "A headline after a huge address", 0, 1, LINK_ARCHIVE_PENDING, 1735689600};

// The record after its address: Record() of an empty address, less that
// address's length.
std::string AfterTheAddress()
{
    return Record(kHugeAddressLink).substr(4);
}

// Leaves the stream at offset 8, after the count and the length, where the address begins.
std::ofstream Create(const std::string& path, std::int32_t addressLength)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Int32(1) << Int32(addressLength);
    return out;
}

// A stream stays failed once a write or seek has failed, and closing flushes what is buffered. One
// check after close() thus covers every step since Create.
void Close(std::ofstream& out, const std::string& path)
{
    out << AfterTheAddress();
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

LinkItem WriteSparseArchive(const std::string& path, std::int32_t addressLength)
{
    std::ofstream out = Create(path, addressLength);
    // Skips the address without writing it. The record's end written behind the gap extends the
    // file, and the gap reads as zeros. The first address byte is then zero, which is why the link
    // returned has an empty url.
    out.seekp(addressLength, std::ios::cur);
    Close(out, path);
    return kHugeAddressLink;
}

LinkItem WriteRandomArchive(const std::string& path, std::int32_t addressLength, std::uint64_t stream)
{
    std::ofstream out = Create(path, addressLength);
    std::mt19937_64 random(stream);
    // 131,072 words of 8 bytes, so the address is written in pieces of 1 MiB, the last one cut to
    // what is left.
    std::vector<std::uint64_t> piece(1 << 17);
    LinkItem kept = kHugeAddressLink;
    bool zeroSeen = false;
    for (std::size_t left = static_cast<std::size_t>(addressLength); left > 0;) {
        std::generate(piece.begin(), piece.end(), random);
        const auto* bytes = reinterpret_cast<const char*>(piece.data());
        const std::size_t size = std::min(left, piece.size() * sizeof(std::uint64_t));
        // Collects the url up to the first zero byte, across pieces if need be; later pieces are
        // written but no longer kept.
        if (!zeroSeen) {
            const auto* zero = static_cast<const char*>(std::memchr(bytes, '\0', size));
            kept.url.append(bytes, zero != nullptr ? static_cast<std::size_t>(zero - bytes) : size);
            zeroSeen = zero != nullptr;
        }
        out.write(bytes, static_cast<std::streamsize>(size));
        left -= size;
    }
    Close(out, path);
    return kept;
}
