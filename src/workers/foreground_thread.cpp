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
        if (g_pArchiveThread)
            Post<msg::ArchiveLinks>(*g_pArchiveThread, std::move(links));
    }
};

}  // namespace

CForegroundThread::CForegroundThread(CLinkArray kept) : CForegroundThread(SiteBaseUrl(), SystemTime, std::move(kept))
{
}

CForegroundThread::CForegroundThread(std::string siteBase, Clock clock, CLinkArray kept)
    : m_tracker(std::move(siteBase), std::move(clock)), m_restoredRows(m_tracker.Restore(std::move(kept)))
{
    m_messages.On<msg::PageLinks>(&CForegroundThread::OnPageLinks);
    m_messages.On<msg::LinkOpened>(&CForegroundThread::OnLinksOpened);
}

bool CForegroundThread::InitInstance()
{
    if (!WaitForMainWindow(*this))
        return false;
    // Before any pass can tell the window of a change to these rows.
    if (m_restoredRows.GetSize() > 0)
        Post<msg::RestoreCurrent>(g_pMainWnd, std::make_unique<CLinkArray>(std::move(m_restoredRows)));
    return true;
}

bool CForegroundThread::OnIdle()
{
    PostingSink sink;
    m_tracker.RunPass(AppOptions, FilterListLock, sink);
    KeepIfChanged();
    Pause(kHousekeepingPause);
    return true;
}

// What a page or an opening changed after the last pass is kept too.
int CForegroundThread::ExitInstance()
{
    KeepIfChanged();
    return 0;
}

// Posted behind the pass's batch for the archive, so the list on disk never
// counts a link as archived before the archive file holds it.
void CForegroundThread::KeepIfChanged()
{
    if (!m_tracker.TakeChanged() || !g_pArchiveThread)
        return;
    Post<msg::KeepCurrent>(*g_pArchiveThread, std::make_unique<CLinkArray>(m_tracker.Links()));
}

void CForegroundThread::OnPageLinks(std::unique_ptr<CLinkArray> page)
{
    m_tracker.TakePage(std::move(*page));
}

void CForegroundThread::OnLinksOpened(std::unique_ptr<CLinkArray> opened)
{
    m_tracker.MarkOpened(*opened);
}
