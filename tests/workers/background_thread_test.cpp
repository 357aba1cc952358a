#include "common/app_options.h"
#include "common/messages.h"
#include "framework/http_get.h"
#include "framework/main_window_ref.h"
#include "framework/thread_handle.h"
#include "framework/window_registry.h"
#include "model/link_array.h"
#include "string_table.h"
#include "support/local_http_server.h"
#include "support/offer_counter.h"
#include "support/qt_app.h"
#include "workers/background_thread.h"
#include "workers/refresh_counter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(RefreshCounterTest, FetchesWhenTheIntervalHasPassed)
{
    const struct {
        const char* name;
        std::uint32_t start;
        std::int32_t refreshTime;
        std::int32_t refreshUnits;
        int firstFetch;  // the step that fetches first
        int period;      // steps between fetches after that
    } cases[] = {
        {"10 minutes", RefreshCounter::kStart, 10, UNITS_MINUTES, 0, 600},
        {"2 hours", RefreshCounter::kStart, 2, UNITS_HOURS, 0, 7200},
        {"units 2 count minutes", RefreshCounter::kStart, 2, 2, 0, 120},
        {"interval 0", RefreshCounter::kStart, 0, UNITS_MINUTES, 0, 1},
        {"5 minutes, 300 steps after a fetch", 300, 5, UNITS_MINUTES, 0, 300},
        {"20 minutes, 300 steps after a fetch", 300, 20, UNITS_MINUTES, 900, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefreshCounter counter(c.start);
        std::vector<int> fetches;
        for (int step = 0; step < 20000 && fetches.size() < 3; ++step) {
            if (counter.StartStep(c.refreshTime, c.refreshUnits))
                fetches.push_back(step);
            counter.EndStep();
        }
        EXPECT_EQ(fetches, (std::vector<int>{c.firstFetch, c.firstFetch + c.period, c.firstFetch + 2 * c.period}));
    }
}

// Stands in for the foreground worker and keeps every page of links it gets.
class LinkRecorder : public CWinThread {
public:
    LinkRecorder() { m_messages.On(WM_PAGE_LINKS, &LinkRecorder::OnPageLinks); }

    std::vector<std::vector<LinkItem>> Pages() const
    {
        std::lock_guard lock(m_mutex);
        return m_pages;
    }

protected:
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void OnPageLinks(Message message)
    {
        const auto links = message.Take<CLinkArray>();
        ASSERT_NE(links, nullptr);
        std::lock_guard lock(m_mutex);
        m_pages.emplace_back(links->begin(), links->end());
    }

    mutable std::mutex m_mutex;
    std::vector<std::vector<LinkItem>> m_pages;
    MessageMap<LinkRecorder> m_messages;
};

class BackgroundThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitHttpClient(); }
    void SetUp() override
    {
        AppOptions.SetDefaults();
        AppOptions.RefreshTime = 0;  // a fetch at every step
    }
    void TearDown() override
    {
        AppOptions.SetDefaults();
        g_pMainWnd.Reset();
    }
};

template <class Condition>
bool WaitFor(Condition done)
{
    for (auto until = std::chrono::steady_clock::now() + 20s; !done(); std::this_thread::sleep_for(10ms)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
    }
    return true;
}

TEST_F(BackgroundThreadTest, ChecksTheVersionThenPostsTheLinksOfEverySuccessfulDownload)
{
    std::atomic<int> frontPageRequests{0};
    LocalHttpServer server([&](httplib::Server& routes) {
        routes.Get("/maker", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<!-- TW_Latest_Version " + LoadString(IDS_PROGRAM_VERSION) + " -->", "text/html");
        });
        routes.Get("/", [&](const httplib::Request&, httplib::Response& response) {
            switch (frontPageRequests++) {
            case 0:
                response.status = 503;
                response.set_content("<a href=\"/busy\">Try again later</a>", "text/html");
                break;
            case 1:
                response.set_content("<p>No headlines yet</p>", "text/html");
                break;
            default:
                response.set_content("<p><a href=\"/x\">X</a></p>", "text/html");
                break;
            }
        });
    });
    auto recorder = AfxBeginThread<LinkRecorder>();
    LinkRecorder* receiver = recorder.get();
    auto background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
        .frontPageUrl = server.Url(""),
        .versionPageUrl = server.Url("/maker"),
        .linkReceiver = [receiver] { return receiver; },
    });

    ASSERT_TRUE(WaitFor([&] { return recorder->Pages().size() >= 2; }));
    background.Stop();
    recorder.Stop();

    // The failed download posted nothing; the page without anchors posted
    // an empty array.
    const auto pages = recorder->Pages();
    EXPECT_TRUE(pages[0].empty());
    ASSERT_EQ(pages[1].size(), 1u);
    EXPECT_EQ(pages[1][0].url, "/x");
    EXPECT_EQ(pages[1][0].headline, "X");

    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].path, "/maker");
    EXPECT_EQ(requests[1].path, "/");
}

TEST_F(BackgroundThreadTest, AsksForTheVersionPageOnlyInBuildsThatUpgradeThemselves)
{
    LocalHttpServer server([](httplib::Server& routes) {
        routes.Get("/maker", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<!-- TW_Latest_Version 9.9 -->", "text/html");
        });
        routes.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p><a href=\"/x\">X</a></p>", "text/html");
        });
    });
    OfferCounter window;
    const WindowEndpoint endpoint(window);
    g_pMainWnd.Set(endpoint.Handle());

    for (const bool checkVersion : {true, false}) {
        SCOPED_TRACE(checkVersion ? "self-upgrade on" : "self-upgrade off");
        window.offers = 0;
        const std::size_t earlierRequests = server.Requests().size();
        auto recorder = AfxBeginThread<LinkRecorder>();
        LinkRecorder* receiver = recorder.get();
        auto background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
            .frontPageUrl = server.Url(""),
            .versionPageUrl = server.Url("/maker"),
            .checkVersion = checkVersion,
            .linkReceiver = [receiver] { return receiver; },
        });

        // Two pages: the check, if it runs, is over before the first.
        ASSERT_TRUE(ProcessEventsUntil([&] { return recorder->Pages().size() >= 2; }, 20s));
        background.Stop();
        recorder.Stop();
        QCoreApplication::processEvents();

        const auto requests = server.Requests();
        const auto versionRequests = std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(earlierRequests),
                                                   requests.end(), [](const SeenRequest& r) { return r.path == "/maker"; });
        EXPECT_EQ(versionRequests, checkVersion ? 1 : 0);
        EXPECT_EQ(window.offers, checkVersion ? 1 : 0);
    }
}

TEST_F(BackgroundThreadTest, ShutdownDoesNotWaitOnASilentServer)
{
    const DeadPort silent(DeadPort::Kind::Silent);
    for (const bool inVersionCheck : {true, false}) {
        SCOPED_TRACE(inVersionCheck ? "version check" : "front page");
        const DeadPort refusing(DeadPort::Kind::Refusing);
        auto background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
            .frontPageUrl = silent.Url(),
            .versionPageUrl = inVersionCheck ? silent.Url() : refusing.Url(),
            .linkReceiver = [] { return nullptr; },
        });
        // Long enough for the download to be under way.
        std::this_thread::sleep_for(300ms);
        const auto start = std::chrono::steady_clock::now();
        background.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    }
}

}  // namespace
