#pragma once

#include "common/app_options.h"
#include "framework/clock.h"
#include "model/link_array.h"
#include "model/link_tracker.h"

#include <mutex>
#include <string>

// The tracking rules written as plainly as they read: every match is a scan
// of the whole list, every removal moves the rest of the list down one place.
// Slow on purpose; LinkTracker must give exactly the same list and the same
// reports.
class LiteralTracker {
public:
    LiteralTracker(std::string siteBase, Clock clock);

    void TakePage(CLinkArray page);
    void MarkOpened(const CLinkArray& opened);
    void RunPass(const CAppOptions& options, std::mutex& filterLock, PassSink& sink);

    const CLinkArray& Links() const { return m_currentLinks; }

private:
    void Append(const LinkItem& received);

    std::string m_siteBase;
    Clock m_clock;
    CLinkArray m_currentLinks;
    bool m_firstPass = true;
};
