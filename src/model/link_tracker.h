#pragma once

#include "common/app_options.h"
#include "framework/clock.h"
#include "model/link_array.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Where a housekeeping pass sends what it reports, in the order it reports
// it: to the window as msg::ShowCurrent and msg::LinksArchived, to the
// archive as msg::ArchiveLinks. The worker posts; tests record.
class PassSink {
public:
    virtual ~PassSink() = default;
    virtual void PostShowCurrent(std::unique_ptr<CLinkArray> links) = 0;
    virtual void PostLinksArchived(std::unique_ptr<CLinkArray> links) = 0;
    virtual void PostToArchive(std::unique_ptr<CLinkArray> links) = 0;
};

// The archive age in whole minutes: ArchiveTime in hours (units 1), days
// (units 2) or, for any other unit, minutes.
std::int64_t ArchiveAgeMinutes(std::int32_t archiveTime, std::int32_t archiveUnits);

// The links currently on the news page with their marks: which are new,
// which have left the page, which go to the archive. Links are recognised by
// their headline alone, byte for byte.
//
// Beside the list it keeps the set of tracked headlines and where each url
// sits, so that a page costs time linear in its size while
// giving what scanning the list for every link would give, duplicates and
// links appended earlier in the same page included.
class LinkTracker {
public:
    LinkTracker(std::string siteBase, Clock clock);

    // Makes the page's addresses absolute, then takes the first page whole
    // or, for every later page, marks what left it and appends what is new.
    void TakePage(CLinkArray page);

    // Every tracked link with the url of an opened link goes to the archive
    // at the next pass, whatever its state.
    void MarkOpened(const CLinkArray& opened);

    // One housekeeping pass: filters (under `filterLock`), age, hand-off,
    // announcement, purge, reading `options` afresh.
    void RunPass(const CAppOptions& options, std::mutex& filterLock, PassSink& sink);

    // Takes the links kept from the last run, before any page: each keeps
    // its first-seen time, its state and its marks but is no longer new, and
    // the next page is reconciled against them as every later page is.
    // Returns the ones the window lists (all but those already archived),
    // newest first.
    CLinkArray Restore(CLinkArray kept);

    // Whether the list or a mark of a link changed since the last call: what
    // a copy kept on disk would miss.
    bool TakeChanged() { return std::exchange(m_changed, false); }

    const CLinkArray& Links() const { return m_currentLinks; }

private:
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <class Value>
    using StringMap = std::unordered_map<std::string, Value, TransparentHash, std::equal_to<>>;
    using StringSet = std::unordered_set<std::string, TransparentHash, std::equal_to<>>;

    void TakeFirstPage(const CLinkArray& page);
    void TakeLaterPage(const CLinkArray& page);
    void Append(const LinkItem& received);
    bool IsTracked(std::string_view headline) const;

    // Copies of the removed links that the window already shows, or null.
    std::unique_ptr<CLinkArray> ApplyFilters(const CFilterArray& filters);
    void MarkAgedLinks(std::int64_t archiveAgeMinutes);
    void HandOffPending(PassSink& sink);
    void AnnounceNew(PassSink& sink);
    void PurgeArchivedGone();

    // Removes the links for which `remove` holds, keeping the order of the
    // rest, in one sweep; the index is rebuilt once.
    template <class Predicate>
    void RemoveWhere(Predicate remove);
    void RebuildIndex();

    std::string m_siteBase;
    Clock m_clock;
    CLinkArray m_currentLinks;
    bool m_firstPass = true;
    bool m_changed = false;
    StringSet m_trackedHeadlines;
    StringMap<std::vector<std::int32_t>> m_positionsByUrl;
};
