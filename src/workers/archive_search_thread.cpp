/*
 * Handles one message, running its search synchronously and posting any result to the search's own
 * replyTo.
 */
#include "workers/archive_search_thread.h"

#include "framework/post.h"
#include "model/link_messages.h"

#include <optional>

CArchiveSearchThread::CArchiveSearchThread()
{
    m_messages.On<msg::SearchArchive>(&CArchiveSearchThread::OnSearchArchive);
}

void CArchiveSearchThread::OnSearchArchive(std::unique_ptr<ArchiveSearch> search)
{
    std::optional<ArchiveSearchResult> found = RunArchiveSearch(*search);
    // No result means no reply, so the asker must not count on one answer per request.
    if (found)
        Post<msg::ArchiveFound>(search->replyTo, std::make_unique<ArchiveSearchResult>(std::move(*found)));
}
