/*
 * Keeps a list of links in the order they were appended and turns changes to it into reports.
 * TakePage merges a received page into the list by headline and MarkOpened sets links to pending
 * by URL; neither posts anything. RunPass reads what they left in state, gone and isNew, posts the
 * results to the sink and then drops the links that are finished. A link goes from current to
 * archive pending to archived, and RunPass alone makes the last step.
 */
#include "literal_tracker.h"

#include "model/complete_url.h"

#include <memory>
#include <utility>

namespace {

// The link at `index` leaves; every later one moves down one place.
void RemoveAt(CLinkArray& links, std::int32_t index)
{
    for (std::int32_t i = index + 1; i < links.GetSize(); ++i)
        links[i - 1] = std::move(links[i]);
    links.SetSize(links.GetSize() - 1);
}

}  // namespace

LiteralTracker::LiteralTracker(std::string siteBase, Clock clock)
    : m_siteBase(std::move(siteBase)), m_clock(std::move(clock))
{
}

void LiteralTracker::Append(const LinkItem& received)
{
    // Only the URL and the headline come from the received link; the other fields are set here,
    // whatever the caller's copy held.
    LinkItem link;
    link.url = received.url;
    link.headline = received.headline;
    link.isNew = 1;
    link.state = LINK_CURRENT;
    link.firstSeen = m_clock();
    m_currentLinks.Add(link);
}

void LiteralTracker::TakePage(CLinkArray page)
{
    for (std::int32_t i = 0; i < page.GetSize(); ++i)
        page[i].url = CompleteUrl(page[i].url, m_siteBase);

    if (m_firstPass) {
        // The first page is not compared with itself, so two links with the same headline both
        // stay. On later pages the second one finds the first already appended and is skipped.
        for (std::int32_t i = 0; i < page.GetSize(); ++i) {
            if (!page[i].headline.empty())
                Append(page[i]);
        }
        m_firstPass = false;
        return;
    }

    for (std::int32_t i = 0; i < m_currentLinks.GetSize(); ++i) {
        LinkItem& tracked = m_currentLinks[i];
        bool found = false;
        for (std::int32_t j = 0; j < page.GetSize() && !found; ++j)
            found = page[j].headline == tracked.headline;
        if (found) {
            tracked.gone = 0;
        } else {
            tracked.gone = 1;
            // A link that is already archived keeps that state, so leaving the page does not
            // report it a second time.
            if (tracked.state == LINK_CURRENT)
                tracked.state = LINK_ARCHIVE_PENDING;
        }
    }
    for (std::int32_t j = 0; j < page.GetSize(); ++j) {
        if (page[j].headline.empty())
            continue;
        bool found = false;
        for (std::int32_t i = 0; i < m_currentLinks.GetSize() && !found; ++i)
            found = m_currentLinks[i].headline == page[j].headline;
        if (!found)
            Append(page[j]);
    }
}

void LiteralTracker::MarkOpened(const CLinkArray& opened)
{
    for (std::int32_t j = 0; j < opened.GetSize(); ++j) {
        for (std::int32_t i = 0; i < m_currentLinks.GetSize(); ++i) {
            if (m_currentLinks[i].url == opened[j].url)
                m_currentLinks[i].state = LINK_ARCHIVE_PENDING;
        }
    }
}

void LiteralTracker::RunPass(const CAppOptions& options, std::mutex& filterLock, PassSink& sink)
{
    auto filtered = std::make_unique<CLinkArray>();
    {
        std::lock_guard lock(filterLock);
        // The index moves on only when the link stays: after a removal the next link sits at the
        // same index.
        for (std::int32_t i = 0; i < m_currentLinks.GetSize();) {
            const LinkItem& link = m_currentLinks[i];
            bool matched = false;
            for (const FilterItem& filter : options.Filters) {
                if ((filter.type == FILTER_HEADLINE && link.headline == filter.value)
                    || (filter.type == FILTER_URL && link.url == filter.value)) {
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                ++i;
                continue;
            }
            // isNew is 0 once PostShowCurrent has been given the link; one filtered out before
            // that leaves without a report.
            if (link.isNew == 0)
                filtered->Add(link);
            RemoveAt(m_currentLinks, i);
        }
    }
    if (filtered->GetSize() > 0)
        sink.PostLinksArchived(std::move(filtered));

    if (options.AutoArchive == 1) {
        // Counted in minutes and in 64 bits, because 2147483647 days times 1440 does not fit in
        // 32.
        std::int64_t archiveAge = options.ArchiveTime;
        if (options.ArchiveUnits == UNITS_HOURS)
            archiveAge = std::int64_t{options.ArchiveTime} * 60;
        else if (options.ArchiveUnits == UNITS_DAYS)
            archiveAge = std::int64_t{options.ArchiveTime} * 1440;
        const std::int64_t now = m_clock();
        for (std::int32_t i = 0; i < m_currentLinks.GetSize(); ++i) {
            LinkItem& link = m_currentLinks[i];
            // Whole minutes are compared: for 4 hours the age must reach 240, so 14399 seconds
            // give 239 and wait, while 14400 give 240 and archive.
            if (link.state == LINK_CURRENT && (now - link.firstSeen) / 60 >= archiveAge)
                link.state = LINK_ARCHIVE_PENDING;
        }
    }

    auto toWindow = std::make_unique<CLinkArray>();
    auto toArchive = std::make_unique<CLinkArray>();
    for (std::int32_t i = 0; i < m_currentLinks.GetSize(); ++i) {
        LinkItem& link = m_currentLinks[i];
        if (link.state == LINK_ARCHIVE_PENDING) {
            toWindow->Add(link);
            toArchive->Add(link);
            link.state = LINK_ARCHIVED;
        }
    }
    if (toWindow->GetSize() > 0) {
        sink.PostLinksArchived(std::move(toWindow));
        sink.PostToArchive(std::move(toArchive));
    }

    auto fresh = std::make_unique<CLinkArray>();
    for (std::int32_t i = 0; i < m_currentLinks.GetSize(); ++i) {
        LinkItem& link = m_currentLinks[i];
        if (link.isNew == 1) {
            fresh->Add(link);
            link.isNew = 0;
        }
    }
    if (fresh->GetSize() > 0)
        sink.PostShowCurrent(std::move(fresh));

    // Runs last, because a gone link must first have been archived and posted above.
    for (std::int32_t i = 0; i < m_currentLinks.GetSize();) {
        if (m_currentLinks[i].gone == 1 && m_currentLinks[i].state == LINK_ARCHIVED)
            RemoveAt(m_currentLinks, i);
        else
            ++i;
    }
}
