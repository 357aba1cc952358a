#include "model/link_tracker.h"

#include "model/complete_url.h"
#include "model/headline_text.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

std::int64_t ArchiveAgeMinutes(std::int32_t archiveTime, std::int32_t archiveUnits)
{
    return MinutesIn(archiveTime, archiveUnits, UNITS_DAYS);
}

LinkTracker::LinkTracker(std::string siteBase, Clock clock) : m_siteBase(std::move(siteBase)), m_clock(std::move(clock))
{
}

void LinkTracker::TakePage(CLinkArray page)
{
    for (LinkItem& link : page)
        link.url = CompleteUrl(link.url, m_siteBase);
    if (m_firstPass)
        TakeFirstPage(page);
    else
        TakeLaterPage(page);
    m_firstPass = false;
}

// Taken whole: two links with one headline are both tracked.
void LinkTracker::TakeFirstPage(const CLinkArray& page)
{
    for (const LinkItem& link : page) {
        if (!link.headline.empty())
            Append(link);
    }
}

void LinkTracker::TakeLaterPage(const CLinkArray& page)
{
    std::unordered_set<std::string_view> onPage;
    onPage.reserve(static_cast<std::size_t>(page.GetSize()));
    for (const LinkItem& link : page)
        onPage.insert(link.headline);

    for (LinkItem& tracked : m_currentLinks) {
        const LinkItem before = tracked;
        if (onPage.contains(tracked.headline)) {
            tracked.gone = 0;
        } else {
            tracked.gone = 1;
            if (tracked.state == LINK_CURRENT)
                tracked.state = LINK_ARCHIVE_PENDING;
        }
        m_changed |= tracked.gone != before.gone || tracked.state != before.state;
    }

    // A found link keeps its stored url; a headline twice on the page is
    // appended once, because the first one is tracked by the time the
    // second comes.
    for (const LinkItem& link : page) {
        if (!link.headline.empty() && !IsTracked(link.headline))
            Append(link);
    }
}

void LinkTracker::Append(const LinkItem& received)
{
    LinkItem link;
    link.url = received.url;
    link.headline = received.headline;
    link.isNew = 1;
    link.gone = 0;
    link.state = LINK_CURRENT;
    link.firstSeen = m_clock();
    const std::int32_t index = m_currentLinks.Add(link);
    m_trackedHeadlines.insert(link.headline);
    m_positionsByUrl[link.url].push_back(index);
    m_changed = true;
}

bool LinkTracker::IsTracked(std::string_view headline) const
{
    return m_trackedHeadlines.find(headline) != m_trackedHeadlines.end();
}

void LinkTracker::MarkOpened(const CLinkArray& opened)
{
    for (const LinkItem& link : opened) {
        const auto found = m_positionsByUrl.find(std::string_view(link.url));
        if (found == m_positionsByUrl.end())
            continue;
        for (const std::int32_t index : found->second) {
            m_changed |= m_currentLinks[index].state != LINK_ARCHIVE_PENDING;
            m_currentLinks[index].state = LINK_ARCHIVE_PENDING;
        }
    }
}

void LinkTracker::RunPass(const CAppOptions& options, std::mutex& filterLock, PassSink& sink)
{
    std::unique_ptr<CLinkArray> filteredShown;
    {
        // The options dialog replaces the list on the main thread: this step
        // sees the old list or the new one, whole. Posting waits until the
        // lock is released, so no other lock is taken while it is held.
        std::lock_guard lock(filterLock);
        filteredShown = ApplyFilters(options.Filters);
    }
    if (filteredShown)
        sink.PostLinksArchived(std::move(filteredShown));

    if (options.AutoArchive.load() == 1)
        MarkAgedLinks(ArchiveAgeMinutes(options.ArchiveTime.load(), options.ArchiveUnits.load()));
    HandOffPending(sink);
    AnnounceNew(sink);
    PurgeArchivedGone();
}

std::unique_ptr<CLinkArray> LinkTracker::ApplyFilters(const CFilterArray& filters)
{
    if (filters.empty() || m_currentLinks.GetSize() == 0)
        return nullptr;
    // Every matching filter removes the link, so the first one to match
    // decides nothing more than whether any matches: two sets answer that.
    std::unordered_set<std::string_view> headlines;
    std::unordered_set<std::string_view> urls;
    for (const FilterItem& filter : filters) {
        if (filter.type == FILTER_HEADLINE)
            headlines.insert(filter.value);
        else if (filter.type == FILTER_URL)
            urls.insert(filter.value);
    }
    // A headline filter names the headline as stored or as it reads: one
    // who typed "Fear & Greed" means "Fear &amp; Greed".
    const auto matches = [&](const LinkItem& link) {
        return headlines.contains(link.headline) || urls.contains(link.url)
               || (!headlines.empty() && !ReadsAsStored(link.headline)
                   && headlines.contains(ReadableHeadline(link.headline)));
    };

    auto shown = std::make_unique<CLinkArray>();
    bool anyRemoved = false;
    for (const LinkItem& link : m_currentLinks) {
        if (!matches(link))
            continue;
        anyRemoved = true;
        // A link that was never announced was never shown: dropped silently.
        if (link.isNew == 0)
            shown->Add(link);
    }
    if (anyRemoved)
        RemoveWhere(matches);
    return shown->GetSize() > 0 ? std::move(shown) : nullptr;
}

void LinkTracker::MarkAgedLinks(std::int64_t archiveAgeMinutes)
{
    const std::int64_t now = m_clock();
    for (LinkItem& link : m_currentLinks) {
        if (link.state != LINK_CURRENT)
            continue;
        // Whole minutes, rounded toward zero: a link seen in the future is
        // younger than any positive age.
        const std::int64_t ageMinutes = (now - link.firstSeen) / 60;
        if (ageMinutes >= archiveAgeMinutes) {
            link.state = LINK_ARCHIVE_PENDING;
            m_changed = true;
        }
    }
}

void LinkTracker::HandOffPending(PassSink& sink)
{
    auto toWindow = std::make_unique<CLinkArray>();
    auto toArchive = std::make_unique<CLinkArray>();
    for (LinkItem& link : m_currentLinks) {
        if (link.state != LINK_ARCHIVE_PENDING)
            continue;
        toWindow->Add(link);
        toArchive->Add(link);
        link.state = LINK_ARCHIVED;
        m_changed = true;
    }
    if (toWindow->GetSize() == 0)
        return;
    sink.PostLinksArchived(std::move(toWindow));
    sink.PostToArchive(std::move(toArchive));
}

void LinkTracker::AnnounceNew(PassSink& sink)
{
    auto fresh = std::make_unique<CLinkArray>();
    for (LinkItem& link : m_currentLinks) {
        if (link.isNew == 0)
            continue;
        fresh->Add(link);
        link.isNew = 0;
        m_changed = true;
    }
    if (fresh->GetSize() > 0)
        sink.PostShowCurrent(std::move(fresh));
}

void LinkTracker::PurgeArchivedGone()
{
    const auto archivedAndGone = [](const LinkItem& link) { return link.gone != 0 && link.state == LINK_ARCHIVED; };
    if (std::any_of(m_currentLinks.begin(), m_currentLinks.end(), archivedAndGone))
        RemoveWhere(archivedAndGone);
}

CLinkArray LinkTracker::Restore(CLinkArray kept)
{
    m_currentLinks = std::move(kept);
    for (LinkItem& link : m_currentLinks) {
        // Announced in the run that saw it, or taken just before that run
        // ended: either way the user is not told of it again.
        link.isNew = 0;
        // A state the tracker never gives would keep the link for ever: it
        // would be neither handed over nor purged.
        if (link.state != LINK_ARCHIVE_PENDING && link.state != LINK_ARCHIVED)
            link.state = LINK_CURRENT;
    }
    // Never tracked, from any page.
    RemoveWhere([](const LinkItem& link) { return link.headline.empty(); });
    m_changed = false;
    m_firstPass = m_currentLinks.GetSize() == 0;

    CLinkArray shown;
    for (const LinkItem& link : m_currentLinks) {
        if (link.state != LINK_ARCHIVED)
            shown.Add(link);
    }
    // Each page's links went on top of the earlier ones in page order: the
    // latest first-seen time leads, and links seen together keep their order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const LinkItem& a, const LinkItem& b) { return a.firstSeen > b.firstSeen; });
    return shown;
}

template <class Predicate>
void LinkTracker::RemoveWhere(Predicate remove)
{
    const auto kept = std::remove_if(m_currentLinks.begin(), m_currentLinks.end(), remove);
    m_currentLinks.SetSize(static_cast<std::int32_t>(kept - m_currentLinks.begin()));
    RebuildIndex();
    m_changed = true;
}

void LinkTracker::RebuildIndex()
{
    m_trackedHeadlines.clear();
    m_positionsByUrl.clear();
    for (std::int32_t i = 0; i < m_currentLinks.GetSize(); ++i) {
        const LinkItem& link = m_currentLinks[i];
        m_trackedHeadlines.insert(link.headline);
        m_positionsByUrl[link.url].push_back(i);
    }
}
