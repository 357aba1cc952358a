/*
 * Feeds one tracker from two messages and runs its pass from the idle step. PageLinks brings a
 * fetched page and LinkSet the links that were opened; each pass reports through a PostingSink,
 * which turns the results into messages for the window and the archive worker.
 */
#include "workers/foreground_thread.h"

#include "common/app_options.h"
#include "common/globals.h"
#include "framework/post.h"
#include "model/link_messages.h"
#include "net/news_site.h"
#include "workers/archive_thread.h"

#include <chrono>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kHousekeepingPause{1000};

// The pass's reports go to the window while it is set (dropped with their
// payload once it has closed) and to the archive worker.
class PostingSink : public PassSink {
public:
    void PostShowCurrent(std::unique_ptr<CLinkArray> links) override
    {
        Post<msg::ShowCurrent>(g_pMainWnd, std::move(links));
    }

    void PostLinksArchived(std::unique_ptr<CLinkArray> links) override
    {
        Post<msg::LinksArchived>(g_pMainWnd, std::move(links));
    }

    void PostToArchive(std::unique_ptr<CLinkArray> links) override
    {
        // With no archive worker the links are freed on return.
        if (g_pArchiveThread)
            Post<msg::LinkSet>(*g_pArchiveThread, std::move(links));
    }
};

}  // namespace

CForegroundThread::CForegroundThread() : CForegroundThread(SiteBaseUrl(), SystemTime) {}

CForegroundThread::CForegroundThread(std::string siteBase, Clock clock)
    : m_tracker(std::move(siteBase), std::move(clock))
{
    m_messages.On<msg::PageLinks>(&CForegroundThread::OnPageLinks);
    m_messages.On<msg::LinkSet>(&CForegroundThread::OnLinksOpened);
}

bool CForegroundThread::InitInstance()
{
    // Waiting here keeps the first pass from posting to a window that is not up yet; a failed wait
    // becomes the start step's result.
    return WaitForMainWindow(*this);
}

bool CForegroundThread::OnIdle()
{
    PostingSink sink;
    // The lock is handed over rather than held here, so the pause below never runs under it.
    m_tracker.RunPass(AppOptions, FilterListLock, sink);
    Pause(kHousekeepingPause);
    return true;
}

void CForegroundThread::OnPageLinks(std::unique_ptr<CLinkArray> page)
{
    m_tracker.TakePage(std::move(*page));
}

void CForegroundThread::OnLinksOpened(std::unique_ptr<CLinkArray> opened)
{
    m_tracker.MarkOpened(*opened);
}
