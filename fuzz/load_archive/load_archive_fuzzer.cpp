#include "model/archive_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

CMyArchive Load(std::string_view bytes)
{
    CMyArchive archive;
    MemorySource source(bytes);
    ArchiveStream ar = ArchiveStream::Loading(source);
    archive.Serialize(ar);
    return archive;
}

}  // namespace

// Input: the bytes of an archive file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CMyArchive archive = Load(bytes);

    // Nothing beyond what the file can justify: no more slots than it has
    // room for records, no more text than it holds, no room in a string
    // beyond the text it keeps.
    if (static_cast<std::size_t>(archive.links.GetCapacity()) > size / kMinArchiveRecordSize)
        std::abort();
    const std::size_t inside = std::string().capacity();
    std::uint64_t used = archive.links.GetSize() > 0 ? 4 : 0;
    for (const LinkItem& link : archive.links) {
        used += kMinArchiveRecordSize + link.url.size() + link.headline.size();
        if (link.url.capacity() > std::max(link.url.size(), inside)
            || link.headline.capacity() > std::max(link.headline.size(), inside))
            std::abort();
        if (link.isNew > 1 || link.gone > 1)
            std::abort();
        if (link.url.find('\0') != std::string::npos || link.headline.find('\0') != std::string::npos)
            std::abort();
    }
    if (used > size)
        std::abort();

    // What was loaded saves and loads back unchanged.
    std::string saved;
    ArchiveStream ar = ArchiveStream::Storing(saved);
    archive.Serialize(ar);
    const CMyArchive reloaded = Load(saved);
    if (reloaded.links.GetSize() != archive.links.GetSize()
        || !std::equal(archive.links.begin(), archive.links.end(), reloaded.links.begin()))
        std::abort();
    return 0;
}
