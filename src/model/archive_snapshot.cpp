/*
 * Looks links up by one index over two stores laid end to end: the file's records first, then the
 * links held in memory. A Reader points into its snapshot, which must outlive it.
 */
#include "model/archive_snapshot.h"

#include <utility>

ArchiveSnapshot::ArchiveSnapshot(InFile inFile, std::shared_ptr<const std::vector<LinkItem>> inMemory)
    : m_inFile(std::move(inFile))
{
    // A null list leaves m_inMemory at its initial value, because the lookups dereference it
    // without a check.
    if (inMemory)
        m_inMemory = std::move(inMemory);
}

ArchiveSnapshot::ArchiveSnapshot(std::vector<LinkItem> links)
    : m_inMemory(std::make_shared<const std::vector<LinkItem>>(std::move(links)))
{
}

ArchiveSnapshot::Reader::Reader(const ArchiveSnapshot& snapshot)
    : m_inFile(&snapshot.m_inFile), m_inMemory(snapshot.m_inMemory.get()),
      m_fileBytes(snapshot.m_inFile.file ? snapshot.m_inFile.file->BytesUpTo(snapshot.m_inFile.end)
                                         : std::string_view())
{
}

std::optional<ArchiveRecord> ArchiveSnapshot::Reader::At(std::int32_t index) const
{
    if (index < 0)
        return std::nullopt;
    if (index < m_inFile->records) {
        if (!Intact())
            return std::nullopt;
        return RecordAt(m_fileBytes, m_inFile->offsets[static_cast<std::size_t>(index)]);
    }
    // Memory continues the file's numbering: with 100 records in the file, index 103 is element 3
    // here.
    const auto inMemory = static_cast<std::size_t>(index - m_inFile->records);
    if (inMemory >= m_inMemory->size())
        return std::nullopt;
    return ArchiveRecord::Of((*m_inMemory)[inMemory]);
}

std::optional<ArchiveTexts> ArchiveSnapshot::Reader::TextsAt(std::int32_t index) const
{
    if (index < 0)
        return std::nullopt;
    if (index < m_inFile->records) {
        if (!Intact())
            return std::nullopt;
        // The leading :: reaches the free function, which this method's own name would otherwise
        // hide.
        return ::TextsAt(m_fileBytes, m_inFile->offsets[static_cast<std::size_t>(index)]);
    }
    const auto inMemory = static_cast<std::size_t>(index - m_inFile->records);
    if (inMemory >= m_inMemory->size())
        return std::nullopt;
    const LinkItem& link = (*m_inMemory)[inMemory];
    // False makes a search match these texts at full length, past any zero byte.
    return ArchiveTexts{link.url, link.headline, false};
}
