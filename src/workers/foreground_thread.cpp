#include "workers/foreground_thread.h"

#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "framework/main_window_ref.h"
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
    void PostToWindow(unsigned id, std::unique_ptr<CLinkArray> links) override
    {
        g_pMainWnd.Post(Message(id, std::move(links)));
    }

    void PostToArchive(std::unique_ptr<CLinkArray> links) override
    {
        if (g_pArchiveThread)
            g_pArchiveThread->PostThreadMessage(Message(WM_LINK_SET, std::move(links)));
    }
};

}  // namespace

CForegroundThread::CForegroundThread() : CForegroundThread(SiteBaseUrl(), SystemTime) {}

CForegroundThread::CForegroundThread(std::string siteBase, Clock clock)
    : m_tracker(std::move(siteBase), std::move(clock))
{
    m_messages.On(WM_PAGE_LINKS, &CForegroundThread::OnPageLinks);
    m_messages.On(WM_LINK_SET, &CForegroundThread::OnLinksOpened);
}

bool CForegroundThread::InitInstance()
{
    return WaitForMainWindow(*this);
}

bool CForegroundThread::OnIdle()
{
    PostingSink sink;
    m_tracker.RunPass(AppOptions, FilterListLock, sink);
    Pause(kHousekeepingPause);
    return true;
}

void CForegroundThread::OnPageLinks(Message message)
{
    if (auto page = message.Take<CLinkArray>())
        m_tracker.TakePage(std::move(*page));
}

void CForegroundThread::OnLinksOpened(Message message)
{
    if (const auto opened = message.Take<CLinkArray>())
        m_tracker.MarkOpened(*opened);
}
