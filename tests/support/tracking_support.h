#pragma once

#include "common/messages.h"
#include "framework/clock.h"
#include "model/link_array.h"
#include "model/link_tracker.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A clock the test sets; safe to read from a worker.
class ManualClock {
public:
    // The time is shared with every Clock handed out, so Set and Advance reach those too.
    explicit ManualClock(std::int64_t now = 1'000'000'000) : m_now(std::make_shared<std::atomic<std::int64_t>>(now)) {}
    void Set(std::int64_t now) { *m_now = now; }
    void Advance(std::int64_t seconds) { *m_now += seconds; }
    std::int64_t Now() const { return *m_now; }
    // Captures the shared pointer, not the object, so the Clock stays usable after this
    // ManualClock is gone.
    Clock AsClock() const
    {
        return [now = m_now] { return now->load(); };
    }

private:
    std::shared_ptr<std::atomic<std::int64_t>> m_now;
};

// One report of a housekeeping pass.
struct PassPost {
    enum Target { Window, Archive };
    Target target;
    unsigned id;
    CLinkArray links;

    // The sizes are compared first because this form of std::equal reads as many links from `b` as
    // `a` has.
    friend bool operator==(const PassPost& a, const PassPost& b)
    {
        return a.target == b.target && a.id == b.id && a.links.GetSize() == b.links.GetSize()
               && std::equal(a.links.begin(), a.links.end(), b.links.begin());
    }
};

// Keeps the posts of all three kinds in one list, in the order of the calls, so a test can check
// the order between them as well. The links are moved out of the pointer, which must not be null.
// There is no lock: read `posts` when no pass is running on another thread.
class RecordingSink : public PassSink {
public:
    void PostShowCurrent(std::unique_ptr<CLinkArray> links) override
    {
        posts.push_back({PassPost::Window, WM_SHOW_CURRENT, std::move(*links)});
    }
    void PostLinksArchived(std::unique_ptr<CLinkArray> links) override
    {
        posts.push_back({PassPost::Window, WM_LINKS_ARCHIVED, std::move(*links)});
    }
    void PostToArchive(std::unique_ptr<CLinkArray> links) override
    {
        posts.push_back({PassPost::Archive, WM_LINK_SET, std::move(*links)});
    }

    std::vector<PassPost> posts;
};

// A page as extraction delivers it: url and headline, no marks.
inline CLinkArray Page(std::initializer_list<std::pair<std::string, std::string>> links)
{
    // Only url and headline are given; the other fields keep LinkItem's defaults.
    CLinkArray page;
    for (const auto& [url, headline] : links)
        page.Add(LinkItem{url, headline});
    return page;
}

inline std::vector<std::string> Headlines(const CLinkArray& links)
{
    std::vector<std::string> headlines;
    for (const LinkItem& link : links)
        headlines.push_back(link.headline);
    return headlines;
}
