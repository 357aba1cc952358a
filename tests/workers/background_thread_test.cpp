/*
 * Tests a refresh counter on its own, then a background worker that downloads a front page at
 * intervals, posts its links and reports how the check went. Most tests run the real worker thread
 * against a local HTTP server and let a Recorder thread, or a window on the test's own thread,
 * collect what the worker sends. They wait for a number of reports, pages or requests, stop the
 * worker, and only then compare what was collected. The worker holds plain pointers to its
 * receivers, so it has to be stopped before them. Options and the main window handle are global,
 * and the fixture resets them around its tests.
 */
#include "common/app_options.h"
#include "common/check_outcome.h"
#include "common/check_request.h"
#include "common/messages.h"
#include "framework/http_get.h"
#include "framework/machine_clocks.h"
#include "framework/main_window_ref.h"
#include "framework/network_reach.h"
#include "framework/post.h"
#include "framework/thread_handle.h"
#include "framework/window_registry.h"
#include "model/link_array.h"
#include "model/link_messages.h"
#include "string_table.h"
#include "support/local_http_server.h"
#include "support/offer_counter.h"
#include "support/qt_app.h"
#include "support/scoped_variable.h"
#include "workers/background_thread.h"
#include "workers/check_now_throttle.h"
#include "workers/refresh_counter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Plays the worker's loop without a thread: StartStep says whether this step fetches, EndStep
// counts the step. A step stands for one second, so an interval of 10 minutes is 600 steps.
TEST(RefreshCounterTest, FetchesWhenTheIntervalHasPassed)
{
    // With kStart the first step fetches whatever the interval. A start of 300 means 300 steps
    // have already been counted: an interval of 5 minutes (300 steps) is due at step 0, one of 20
    // minutes (1200 steps) only at step 1200 - 300 = 900, and then again at 2100 and 3300.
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
        // The longest case, 2 hours, needs its third fetch at step 14400, so 20000 steps are
        // enough for all of them; the bound ends the loop should the counter stop fetching.
        for (int step = 0; step < 20000 && fetches.size() < 3; ++step) {
            if (counter.StartStep(c.refreshTime, c.refreshUnits))
                fetches.push_back(step);
            // Called after a fetching step as well as an idle one. That is why an interval of 10
            // minutes gives fetches exactly 600 steps apart, not 601.
            counter.EndStep();
        }
        // Three fetches are compared, not two, so that a period which is right only after the
        // first fetch would show.
        EXPECT_EQ(fetches, (std::vector<int>{c.firstFetch, c.firstFetch + c.period, c.firstFetch + 2 * c.period}));
    }
}

// Stands in for the foreground worker and the window: keeps every page of
// links and every report of a check it gets, and counts the wakes it is
// told of.
class Recorder : public CWinThread {
public:
    // Ties the message types to their handlers; DispatchMessage then passes on whatever arrives
    // for this thread.
    Recorder()
    {
        m_messages.On<msg::PageLinks>(&Recorder::OnPageLinks);
        m_messages.On<msg::CheckStatus>(&Recorder::OnCheckStatus);
        m_messages.On<msg::MachineWoke>(&Recorder::OnMachineWoke);
    }

    // Gives a copy made under the lock, so the test can poll and index the result while further
    // pages arrive.
    std::vector<std::vector<LinkItem>> Pages() const
    {
        std::lock_guard lock(m_mutex);
        return m_pages;
    }
    std::vector<CheckOutcome> Reports() const
    {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }
    int Wakes() const { return m_wakes; }

protected:
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    // Takes over the posted array, copies its links and frees it on return. A page without links
    // still adds an empty entry, so the size of Pages() counts the posts, not the links.
    void OnPageLinks(std::unique_ptr<CLinkArray> links)
    {
        std::lock_guard lock(m_mutex);
        m_pages.emplace_back(links->begin(), links->end());
    }
    void OnCheckStatus(std::unique_ptr<CheckOutcome> outcome)
    {
        std::lock_guard lock(m_mutex);
        m_reports.push_back(*outcome);
    }
    void OnMachineWoke() { ++m_wakes; }

    // Guards m_pages and m_reports, which the handlers fill while the test's thread reads them. It
    // is mutable so that the const getters can lock it; m_wakes is atomic and needs no lock.
    mutable std::mutex m_mutex;
    std::atomic<int> m_wakes{0};
    std::vector<std::vector<LinkItem>> m_pages;
    std::vector<CheckOutcome> m_reports;
    MessageMap<Recorder> m_messages;
};

// A report as the tests compare it: state, reason.
using Report = std::pair<CheckState, std::string>;

// Keeps the order of the reports but drops host, proxy and time, which tests compare separately
// where they matter.
std::vector<Report> Summary(const std::vector<CheckOutcome>& reports)
{
    std::vector<Report> summary;
    for (const CheckOutcome& report : reports)
        summary.emplace_back(report.state, report.reason);
    return summary;
}

// A fixed time for the worker's clock, so that the time in a report can be compared exactly.
constexpr std::int64_t kNow = 1'700'000'000;

// A worker that fetches only `frontPageUrl` and tells `receiver` of it all.
BackgroundSources FrontPageOnly(std::string frontPageUrl, Recorder* receiver)
{
    // Fields not named here keep their defaults. The receiver is captured as a plain pointer, so
    // the Recorder must live until the worker has stopped.
    return {
        .frontPageUrl = std::move(frontPageUrl),
        .checkVersion = false,
        .linkReceiver = [receiver] { return receiver; },
        .statusReceiver = [receiver] { return receiver; },
    };
}

// Gives each test default options with an interval of 0, so that several checks follow one another
// without long waits. A test that needs the worker to stay idle sets its own interval before
// starting it.
class BackgroundThreadTest : public ::testing::Test {
protected:
    // GoogleTest calls this once for a suite, and so again for CheckNowTest, which inherits it.
    static void SetUpTestSuite() { InitHttpClient(); }
    void SetUp() override
    {
        AppOptions.SetDefaults();
        AppOptions.RefreshTime = 0;  // a fetch at every step
    }
    void TearDown() override
    {
        AppOptions.SetDefaults();
        // The tests that set this handle point it at a window local to their body, which is gone
        // by now; without the reset the next test would begin with a stale handle.
        g_pMainWnd.Reset();
    }
};

// Polls every 10 ms and gives up with false after 20 seconds. A condition that already holds
// returns without a sleep. It runs no Qt events, so a test whose window lives on this thread has
// to use ProcessEventsUntil instead.
template <class Condition>
bool WaitFor(Condition done)
{
    for (auto until = std::chrono::steady_clock::now() + 20s; !done(); std::this_thread::sleep_for(10ms)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
    }
    return true;
}

// The front page answers three ways in turn: an error, a page without links, a page with one link.
// Three checks therefore make six reports but only two posted pages.
TEST_F(BackgroundThreadTest, ChecksTheVersionThenPostsTheLinksOfEverySuccessfulDownloadAndReportsEachCheck)
{
    std::atomic<int> frontPageRequests{0};
    LocalHttpServer server([&](httplib::Server& routes) {
        routes.Get("/maker", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<!-- TW_Latest_Version " + LoadString(IDS_PROGRAM_VERSION) + " -->", "text/html");
        });
        routes.Get("/", [&](const httplib::Request&, httplib::Response& response) {
            // The counter goes up as it is read, so each request gets its own answer: 0 the error,
            // 1 the page without links, 2 and later the link. The error's body has an anchor too,
            // so links taken from a failed answer would show up in the pages.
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
    auto recorder = AfxBeginThread<Recorder>();
    Recorder* receiver = recorder.get();
    auto background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
        .frontPageUrl = server.Url(""),
        .versionPageUrl = server.Url("/maker"),
        .linkReceiver = [receiver] { return receiver; },
        .statusReceiver = [receiver] { return receiver; },
        .clock = [] { return kNow; },
    });

    // Also guards the indexing below: pages[1] and the first six reports exist only once this has
    // held.
    ASSERT_TRUE(WaitFor([&] { return recorder->Pages().size() >= 2 && recorder->Reports().size() >= 6; }));
    // The worker goes first because it still posts to the recorder. The recorder's lists stay
    // readable after its own Stop, as the handle keeps the object.
    background.Stop();
    recorder.Stop();

    // Each check is reported as it starts and as it ends; with an interval
    // of 0 the next one is due at once.
    const auto reports = recorder->Reports();
    // With an interval of 0 further checks may have been reported before the stop, so only the
    // first three checks, two reports each, are compared.
    const std::vector<CheckOutcome> firstSix(reports.begin(), reports.begin() + 6);
    EXPECT_EQ(Summary(firstSix), (std::vector<Report>{
                                     {CheckState::Started, ""},
                                     {CheckState::Failed, "HTTP 503"},
                                     {CheckState::Started, ""},
                                     {CheckState::Succeeded, ""},
                                     {CheckState::Started, ""},
                                     {CheckState::Succeeded, ""},
                                 }));
    for (const CheckOutcome& report : firstSix) {
        EXPECT_EQ(report.host, "127.0.0.1");
        EXPECT_EQ(report.time, kNow);
    }

    // The failed download posted nothing; the page without anchors posted
    // an empty array.
    const auto pages = recorder->Pages();
    EXPECT_TRUE(pages[0].empty());
    ASSERT_EQ(pages[1].size(), 1u);
    // The address is posted as the anchor wrote it, not joined to the server's address.
    EXPECT_EQ(pages[1][0].url, "/x");
    EXPECT_EQ(pages[1][0].headline, "X");

    const auto requests = server.Requests();
    // One request for the version page and three for the front page. The version page has to be
    // the first of them.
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
    // The offer goes to the main window, which lives on this thread. It is handled only while this
    // thread processes events, hence ProcessEventsUntil below in place of WaitFor.
    OfferCounter window;
    const WindowEndpoint endpoint(window);
    g_pMainWnd.Set(endpoint.Handle());

    for (const bool checkVersion : {true, false}) {
        SCOPED_TRACE(checkVersion ? "self-upgrade on" : "self-upgrade off");
        // Window and server serve both rounds, so the offers are set back to 0 and the requests
        // are counted from where the earlier round left off.
        window.offers = 0;
        const std::size_t earlierRequests = server.Requests().size();
        auto recorder = AfxBeginThread<Recorder>();
        Recorder* receiver = recorder.get();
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
        // Delivers what was still queued for the window when the threads stopped, so that the
        // count of offers is final before it is compared.
        QCoreApplication::processEvents();

        const auto requests = server.Requests();
        // Skips the requests of the earlier round. Without the offset the second round would count
        // the first one's version request and find 1 where 0 is expected.
        const auto versionRequests =
            std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(earlierRequests), requests.end(),
                          [](const SeenRequest& r) { return r.path == "/maker"; });
        EXPECT_EQ(versionRequests, checkVersion ? 1 : 0);
        EXPECT_EQ(window.offers, checkVersion ? 1 : 0);
    }
}

// Stops the worker while a request hangs, once in the version check and once in the front page. In
// the second round the version page's port refuses the connection, so that check ends quickly and
// the worker gets on to the silent front page.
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
            .statusReceiver = [] { return nullptr; },
        });
        // Long enough for the download to be under way.
        std::this_thread::sleep_for(300ms);
        // Only the stop is timed, not the wait before it. The server does not answer, so a quick
        // stop means the request was broken off.
        const auto start = std::chrono::steady_clock::now();
        background.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    }
}

// Runs the same worker against a port that refuses connections and one that takes them and stays
// silent. The reason in the report must tell the two apart, and a stop must stay quick although
// the next check has begun.
TEST_F(BackgroundThreadTest, ReportsWhyTheSiteCannotBeReachedAndStillQuitsPromptly)
{
    const DeadPort refusing(DeadPort::Kind::Refusing);
    const DeadPort silent(DeadPort::Kind::Silent);
    const struct {
        std::string url;
        const char* reason;
    } cases[] = {
        {refusing.Url(), "connection refused"},
        // Takes the connection and never answers: the short time-out ends it.
        {silent.Url(), "timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto recorder = AfxBeginThread<Recorder>();
        Recorder* receiver = recorder.get();
        // Time-outs of a second let the silent port's check end, and be reported, well within
        // WaitFor's 20 seconds.
        auto background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
            .frontPageUrl = c.url,
            .checkVersion = false,
            .linkReceiver = [receiver] { return receiver; },
            .statusReceiver = [receiver] { return receiver; },
            .timeouts = {.connect = 1s, .stalled = 1s},
        });
        ASSERT_TRUE(WaitFor([&] { return recorder->Reports().size() >= 2; }));
        // The next check is under way by now, on the silent port a hanging one.
        const auto start = std::chrono::steady_clock::now();
        background.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        recorder.Stop();

        const auto reports = recorder->Reports();
        EXPECT_EQ(Summary({reports[0], reports[1]}), (std::vector<Report>{
                                                         {CheckState::Started, ""},
                                                         {CheckState::Failed, c.reason},
                                                     }));
        EXPECT_TRUE(recorder->Pages().empty());
    }
}

// The window names the proxy the check could not get past, never the site.
TEST_F(BackgroundThreadTest, ACheckThatFailsAtTheProxyReportsTheProxysHost)
{
    // The proxy's port refuses connections while the site itself works, so the check can fail only
    // at the proxy. The variables are set before the worker starts and stay set until its handle
    // is gone, as locals are destroyed in reverse order.
    const DeadPort refusingProxy(DeadPort::Kind::Refusing);
    const ScopedVariable proxy("http_proxy", refusingProxy.Url("").c_str());
    const ScopedVariable noProxy("no_proxy", nullptr);
    const ScopedVariable upperNoProxy("NO_PROXY", nullptr);
    LocalHttpServer site([](httplib::Server& routes) {
        routes.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p><a href=\"/x\">X</a></p>", "text/html");
        });
    });
    auto recorder = AfxBeginThread<Recorder>();
    Recorder* receiver = recorder.get();
    auto background = AfxBeginThread<CBackgroundThread>(FrontPageOnly(site.Url(""), receiver));
    ASSERT_TRUE(WaitFor([&] { return recorder->Reports().size() >= 2; }));
    background.Stop();
    recorder.Stop();

    // Report 0 says that the check started; report 1 is its end.
    const CheckOutcome failed = recorder->Reports()[1];
    EXPECT_EQ(failed.state, CheckState::Failed);
    EXPECT_EQ(failed.reason, "connection refused");
    EXPECT_EQ(failed.proxyHost, "127.0.0.1");
    // The site would have answered, so an empty list shows that the worker did not go round the
    // failed proxy.
    EXPECT_TRUE(site.Requests().empty());
}

// Only a real page is a good check: an answer without one posts nothing,
// so the foreground keeps its links.
TEST_F(BackgroundThreadTest, AnAnswerWithoutAPageIsAFailedCheckThatPostsNothing)
{
    // Each case gives the answer, the end it must be reported with and the headlines it must post.
    // Two cases share an empty list for different reasons: a failed check posts no page at all,
    // while a good page without links posts an empty one.
    const struct {
        const char* name;
        std::function<void(httplib::Response&)> answer;
        Report report;
        std::vector<std::string> postedHeadlines;
    } cases[] = {
        {"204", [](httplib::Response& r) { r.status = 204; }, {CheckState::Failed, "HTTP 204"}, {}},
        {"206",
         [](httplib::Response& r) {
             // The part is well formed and holds a whole anchor: bytes 0-17 are the 18 bytes of
             // the body, out of 40. It must still fail, since links from part of a page would pass
             // for the full list.
             r.status = 206;
             r.set_header("Content-Range", "bytes 0-17/40");
             r.set_content("<a href=\"/x\">X</a>", "text/html");
         },
         {CheckState::Failed, "HTTP 206"},
         {}},
        {"an empty 200",
         [](httplib::Response& r) { r.set_content("", "text/html"); },
         {CheckState::Failed, "empty page"},
         {}},
        {"a page with no links",
         [](httplib::Response& r) { r.set_content("<p>Quiet day</p>", "text/html"); },
         {CheckState::Succeeded, ""},
         {}},
        {"a page with links",
         [](httplib::Response& r) { r.set_content("<a href=\"/x\">X</a><a href=\"/y\">Y</a>", "text/html"); },
         {CheckState::Succeeded, ""},
         {"X", "Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server gives the same answer to every request, so it does not matter how many checks
        // run before the stop.
        LocalHttpServer server([&](httplib::Server& routes) {
            routes.Get("/", [&](const httplib::Request&, httplib::Response& response) { c.answer(response); });
        });
        auto recorder = AfxBeginThread<Recorder>();
        Recorder* receiver = recorder.get();
        auto background = AfxBeginThread<CBackgroundThread>(FrontPageOnly(server.Url(""), receiver));
        ASSERT_TRUE(WaitFor([&] { return recorder->Reports().size() >= 2; }));
        background.Stop();
        recorder.Stop();

        const auto reports = recorder->Reports();
        EXPECT_EQ(Summary({reports[0], reports[1]}), (std::vector<Report>{{CheckState::Started, ""}, c.report}));
        const auto pages = recorder->Pages();
        // A failed check leaves no page to look at, so the case ends here; going on would fail at
        // the next assertion.
        if (c.report.first == CheckState::Failed) {
            EXPECT_TRUE(pages.empty()) << pages.size() << " pages posted";
            continue;
        }
        // Holds for the page without links too: its post is an empty array, not a missing one.
        ASSERT_FALSE(pages.empty());
        std::vector<std::string> headlines;
        for (const LinkItem& link : pages[0])
            headlines.push_back(link.headline);
        EXPECT_EQ(headlines, c.postedHeadlines);
    }
}

// Sends one byte a second, up to `bytes`, for as long as the client takes
// them.
void Drip(httplib::Response& response, std::size_t bytes)
{
    // The provider is called again and again with the number of bytes sent so far, until done()
    // ends the body. It runs after Drip has returned, so it captures the count by value. With 30
    // bytes the answer takes about 30 seconds.
    response.set_chunked_content_provider("text/html", [bytes](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= bytes) {
            sink.done();
            return true;
        }
        // Sleeps before writing, so even the first byte takes a second. The steady trickle keeps
        // the connection from falling silent, which puts the limit on the whole request to the
        // test, not the one on a stalled transfer.
        std::this_thread::sleep_for(1s);
        // The result is false once the client has gone, which ends the answer early and frees the
        // server's thread.
        return sink.write("<", 1);
    });
}

TEST_F(BackgroundThreadTest, ARequestPastItsDeadlineEndsAndTheChecksGoOn)
{
    // Each case names the page that drips and the two reports of the first front page check. The
    // version check sends no report of its own, so when it is the one that times out the first
    // check still reads as started and succeeded.
    const struct {
        const char* dripping;
        std::vector<Report> firstCheck;
    } cases[] = {
        {"/", {{CheckState::Started, ""}, {CheckState::Failed, "timed out"}}},
        // The version check gives up at its deadline, and the first check
        // follows.
        {"/maker", {{CheckState::Started, ""}, {CheckState::Succeeded, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dripping);
        // A std::string, so that the comparisons in the routes compare the text and not two
        // pointers.
        const std::string dripping = c.dripping;
        std::atomic<int> frontPageRequests{0};
        LocalHttpServer server([&](httplib::Server& routes) {
            routes.Get("/maker", [&](const httplib::Request&, httplib::Response& response) {
                if (dripping == "/maker")
                    return Drip(response, 30);
                response.set_content("<p>No version here</p>", "text/html");
            });
            routes.Get("/", [&](const httplib::Request&, httplib::Response& response) {
                // Only the first front page request drips. The second is answered at once, and its
                // arrival is what the test waits for.
                if (frontPageRequests++ == 0 && dripping == "/")
                    return Drip(response, 30);
                response.set_content("<p><a href=\"/x\">X</a></p>", "text/html");
            });
        });
        auto recorder = AfxBeginThread<Recorder>();
        Recorder* receiver = recorder.get();
        const auto start = std::chrono::steady_clock::now();
        auto background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
            .frontPageUrl = server.Url(""),
            .versionPageUrl = server.Url("/maker"),
            .checkVersion = true,
            .linkReceiver = [receiver] { return receiver; },
            .statusReceiver = [receiver] { return receiver; },
            .deadlines = {.frontPage = 1s, .versionPage = 1s},
        });
        // The drip would hold its request for 30 s; only a second fetch of
        // the front page shows the checks went on.
        ASSERT_TRUE(WaitFor([&] { return frontPageRequests >= 2; }));
        // Taken before the stops so that it covers only the requests. The bound of 10 seconds
        // leaves room for a slow machine, yet lies far below the 30 seconds of a full drip.
        const auto elapsed = std::chrono::steady_clock::now() - start;
        background.Stop();
        recorder.Stop();

        EXPECT_LT(elapsed, 10s);
        const auto reports = recorder->Reports();
        ASSERT_GE(reports.size(), 2u);
        EXPECT_EQ(Summary({reports[0], reports[1]}), c.firstCheck);
    }
}

TEST_F(BackgroundThreadTest, AnUnchangedFrontPageIsAGoodCheckThatPostsNothing)
{
    // Two links under "a", then unchanged, then one link under "b".
    std::atomic<int> frontPageRequests{0};
    LocalHttpServer server([&](httplib::Server& routes) {
        routes.Get("/", [&](const httplib::Request& request, httplib::Response& response) {
            const int number = frontPageRequests++;
            // The 304 is sent only when the request carries the first page's tag. Without it the
            // second request would get the page under "b", and the third would then name "b" where
            // the test expects "a".
            if (number == 1 && request.get_header_value("If-None-Match") == "\"a\"") {
                response.status = 304;
            } else if (number == 0) {
                response.set_header("ETag", "\"a\"");
                response.set_header("Last-Modified", "Tue, 15 Dec 2026 08:00:00 GMT");
                response.set_content("<a href=\"/x\">X</a><a href=\"/y\">Y</a>", "text/html");
            } else {
                response.set_header("ETag", "\"b\"");
                response.set_header("Last-Modified", "Tue, 15 Dec 2026 09:00:00 GMT");
                response.set_content("<a href=\"/z\">Z</a>", "text/html");
            }
        });
    });
    auto recorder = AfxBeginThread<Recorder>();
    Recorder* receiver = recorder.get();
    auto background = AfxBeginThread<CBackgroundThread>(FrontPageOnly(server.Url(""), receiver));
    ASSERT_TRUE(WaitFor([&] { return recorder->Reports().size() >= 6; }));
    background.Stop();
    recorder.Stop();

    const auto reports = recorder->Reports();
    // Three good checks, but only two pages below: the unchanged answer is reported as a success
    // and posts nothing.
    EXPECT_EQ(Summary({reports.begin(), reports.begin() + 6}), (std::vector<Report>{
                                                                   {CheckState::Started, ""},
                                                                   {CheckState::Succeeded, ""},
                                                                   {CheckState::Started, ""},
                                                                   {CheckState::Succeeded, ""},
                                                                   {CheckState::Started, ""},
                                                                   {CheckState::Succeeded, ""},
                                                               }));
    const auto pages = recorder->Pages();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 2u);
    ASSERT_EQ(pages[1].size(), 1u);
    EXPECT_EQ(pages[1][0].url, "/z");

    // Each request names the page the one before it brought.
    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), 3u);
    // A header that was not sent reads as an empty string, which makes it comparable with the pair
    // named none.
    const auto header = [](const SeenRequest& request, const char* name) {
        const auto found = request.headers.find(name);
        return found == request.headers.end() ? std::string() : found->second;
    };
    const std::pair<std::string, std::string> none, a{"\"a\"", "Tue, 15 Dec 2026 08:00:00 GMT"};
    // The first request has no earlier page to name. The second names "a", and so does the third,
    // because the 304 between them brought no new page. Requests after that are not compared.
    const std::pair<std::string, std::string> held[] = {none, a, a};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::pair(header(requests[i], "If-None-Match"), header(requests[i], "If-Modified-Since")), held[i]);
    }
}

// A front page whose first request hangs until the test lets it go.
class FrontPage {
public:
    // The handlers use this object, so it must outlive the server that holds them.
    void Routes(httplib::Server& routes)
    {
        routes.Get("/maker", [this](const httplib::Request&, httplib::Response& response) {
            // Blocks until the gate is opened; from then on the wait returns at once, so later
            // requests pass freely.
            m_versionRelease.wait();
            response.set_content("<p>No version here</p>", "text/html");
        });
        routes.Get("/", [this](const httplib::Request&, httplib::Response& response) {
            // The request is counted before it waits. A count of 1 therefore tells the test that
            // the first fetch has reached the server and is still hanging there.
            if (m_frontRequests++ == 0)
                m_frontRelease.wait();
            response.set_content("<p><a href=\"/x\">X</a> <a href=\"/y\">Y</a></p>", "text/html");
        });
    }
    // A promise takes its value once: a second call throws std::future_error, which the fixture's
    // TearDown expects.
    void ReleaseVersion() { m_versionGate.set_value(); }
    void ReleaseFront() { m_frontGate.set_value(); }
    int FrontRequests() const { return m_frontRequests; }

private:
    std::promise<void> m_versionGate;
    std::promise<void> m_frontGate;
    // Made from the gates, so the two promises must stay declared above these futures.
    std::shared_future<void> m_versionRelease = m_versionGate.get_future().share();
    std::shared_future<void> m_frontRelease = m_frontGate.get_future().share();
    std::atomic<int> m_frontRequests{0};
};

// Runs the worker with a page that can be held back and a steady clock the test can move on. Tests
// open the gates and change the options first and then call Start, which is why SetUp does not
// start the worker itself.
class CheckNowTest : public BackgroundThreadTest {
protected:
    void SetUp() override
    {
        BackgroundThreadTest::SetUp();
        // Ten minutes, far longer than a test runs, so a fetch after the first one can come only
        // from a request.
        AppOptions.RefreshTime = 10;
    }
    void TearDown() override
    {
        // Whatever still hangs is let go, so the server can stop.
        for (auto release : {&FrontPage::ReleaseVersion, &FrontPage::ReleaseFront}) {
            // A gate the test has already opened throws here. Catching that for each gate by
            // itself lets the loop go on to the other one.
            try {
                (m_page.*release)();
            } catch (const std::future_error&) {
            }
        }
        // Some tests have stopped the worker already, so Stop has to bear being called twice. As
        // elsewhere, the worker goes before the recorder it posts to.
        m_background.Stop();
        m_recorder.Stop();
        BackgroundThreadTest::TearDown();
    }

    void Start(bool checkVersion)
    {
        Recorder* receiver = m_recorder.get();
        m_background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
            .frontPageUrl = m_server.Url(""),
            .versionPageUrl = m_server.Url("/maker"),
            .checkVersion = checkVersion,
            .linkReceiver = [receiver] { return receiver; },
            .statusReceiver = [receiver] { return receiver; },
            .clock = [] { return kNow; },
            .steadyClock = [this] { return SteadyNow(); },
        });
    }
    // The worker's steady clock and the requests' stamps: the system's, moved
    // on by the test so that the throttle's seconds pass at once.
    std::chrono::steady_clock::time_point SteadyNow() const
    {
        // Read by the worker's thread as well as the test's, hence the atomic offset. It only
        // grows, so the clock stays steady.
        return std::chrono::steady_clock::now() + std::chrono::nanoseconds(m_steadyAhead.load());
    }
    // Moves the clock on by exactly one spacing of the throttle, so the next request is free to
    // fetch without a real wait.
    void PassThrottle() { m_steadyAhead += std::chrono::nanoseconds(CheckNowThrottle::kSpacing).count(); }
    // The stamp comes from the same moved clock the worker reads; one from the system's clock
    // would lie in the worker's past after PassThrottle.
    void CheckNow() { Post<msg::CheckNow>(*m_background.get(), std::make_unique<CheckRequest>(SteadyNow())); }
    bool ReportsReach(std::size_t count)
    {
        return WaitFor([&] { return m_recorder->Reports().size() >= count; });
    }

    // Declared before the server, whose routes use it, and so destroyed after it. The recorder and
    // the worker's handle below keep the same order.
    FrontPage m_page;
    LocalHttpServer m_server{[this](httplib::Server& routes) { m_page.Routes(routes); }};
    ThreadHandle<Recorder> m_recorder = AfxBeginThread<Recorder>();
    ThreadHandle<CBackgroundThread> m_background;
    std::atomic<std::int64_t> m_steadyAhead{0};
};

TEST_F(CheckNowTest, FetchesOnceAtOnceAndTheNextCheckIsAnIntervalLater)
{
    m_page.ReleaseFront();
    Start(false);
    ASSERT_TRUE(ReportsReach(2));

    // The check at the start counts for the throttle as well. Without this step the request would
    // be answered by that check's end and fetch nothing.
    PassThrottle();
    // Real time, not SteadyNow, since the test measures how long the worker takes to react.
    const auto asked = std::chrono::steady_clock::now();
    CheckNow();
    ASSERT_TRUE(WaitFor([&] { return m_page.FrontRequests() == 2; }));
    // The request came as the pause after the first check began: a pause
    // that ran its full second would hold it about that long.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
    ASSERT_TRUE(ReportsReach(4));
    m_background.Stop();

    EXPECT_EQ(m_page.FrontRequests(), 2);
    const auto reports = m_recorder->Reports();
    // Two checks with two reports each, and no more: the request made one check and left no second
    // one due.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(Summary({reports[2], reports[3]}), (std::vector<Report>{
                                                     {CheckState::Started, ""},
                                                     {CheckState::Succeeded, ""},
                                                 }));
    EXPECT_EQ(m_recorder->Pages().size(), 2u);
}

TEST_F(CheckNowTest, ARequestMadeWhileThePageIsBeingFetchedIsAnsweredByThatFetch)
{
    Start(false);
    // The first fetch now hangs at the server, so the request below surely comes while the page is
    // being fetched.
    ASSERT_TRUE(WaitFor([&] { return m_page.FrontRequests() == 1; }));
    CheckNow();
    m_page.ReleaseFront();
    ASSERT_TRUE(ReportsReach(2));

    // A later request is answered, and only once it has, the earlier one is
    // surely handled: messages are handled in order. The earlier one's
    // answer is that check's end told again.
    PassThrottle();
    CheckNow();
    // Five reports: two for the first check, one more end for the request made during it, and two
    // for the later request, which fetches.
    ASSERT_TRUE(ReportsReach(5));
    m_background.Stop();
    EXPECT_EQ(m_page.FrontRequests(), 2);
    EXPECT_EQ(Summary(m_recorder->Reports()), (std::vector<Report>{
                                                  {CheckState::Started, ""},
                                                  {CheckState::Succeeded, ""},
                                                  {CheckState::Succeeded, ""},
                                                  {CheckState::Started, ""},
                                                  {CheckState::Succeeded, ""},
                                              }));
}

// Shows both sides of the throttle: requests that come too soon cause no download, yet each still
// gets an end, so whoever asked is not left waiting.
TEST_F(CheckNowTest, RequestsFetchAtMostOnceInTenSecondsAndEachIsAnsweredWithAnEnd)
{
    m_page.ReleaseFront();
    Start(false);
    ASSERT_TRUE(ReportsReach(2));
    PassThrottle();

    // A user pressing F5 ten times a second: the first request fetches, the
    // others are answered by that check.
    for (int request = 0; request < 20; ++request) {
        CheckNow();
        std::this_thread::sleep_for(100ms);
    }
    // The first check gives 2 reports, the request that fetches 2 more, and the other 19 one
    // repeated end each: 23 in all. The loop takes about 2 seconds of real time, so it stays
    // inside the ten seconds.
    ASSERT_TRUE(ReportsReach(2 + 2 + 19));
    EXPECT_EQ(m_page.FrontRequests(), 2);

    // Ten seconds on, a request fetches again.
    PassThrottle();
    CheckNow();
    ASSERT_TRUE(ReportsReach(2 + 2 + 19 + 2));
    m_background.Stop();
    EXPECT_EQ(m_page.FrontRequests(), 3);
    const auto reports = m_recorder->Reports();
    // A repeated end comes without a start, so the starts match the fetches: the first check, the
    // first request of the burst and the one after the pause.
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                            [](const CheckOutcome& report) { return report.state == CheckState::Started; }),
              3);
}

TEST_F(CheckNowTest, TheIntervalCountsFromTheRequestedCheck)
{
    m_page.ReleaseFront();
    // The shortest interval above 0. It is still long enough that no second check falls due in the
    // time the test waits.
    AppOptions.RefreshTime = 1;
    // The request waits while the start step reads the version page; the
    // check it asks for is the first, and the next is a minute after it.
    Start(true);
    // The version page is held back, so a request seen here means that the worker is still in its
    // start step and the message below has to wait in its queue.
    ASSERT_TRUE(WaitFor([&] { return !m_server.Requests().empty(); }));
    CheckNow();
    m_page.ReleaseVersion();
    ASSERT_TRUE(ReportsReach(2));
    // Several idle steps: a count that had not restarted would fetch at the
    // first.
    std::this_thread::sleep_for(1500ms);
    m_background.Stop();
    // One fetch answers both the request and the check due at the start. Were they counted apart
    // there would be two.
    EXPECT_EQ(m_page.FrontRequests(), 1);
    EXPECT_EQ(m_recorder->Reports().size(), 2u);
}

// The system's clocks, with a sleep the test adds to the one since boot.
struct SleepingClocks {
    // Atomic because the test sets it while the worker's thread reads the clock.
    std::atomic<std::int64_t> sleptNanoseconds{0};

    // Only the clock since boot is moved. With an hour added it jumps 3600 seconds ahead while the
    // awake clock runs on as before, and that growing gap is what a sleep looks like. The function
    // keeps a pointer to this object, which must outlive the worker.
    MachineClocks Clocks()
    {
        const MachineClocks system = SystemMachineClocks();
        return {
            .awake = system.awake,
            .sinceBoot = [this, system] { return system.sinceBoot() + std::chrono::nanoseconds(sleptNanoseconds); },
        };
    }
};

TEST_F(BackgroundThreadTest, AWakeOrTheNetworkComingBackChecksOnceAtOnceAndAWakeIsPassedOnToTheWindow)
{
    // With ten minutes between checks, a second fetch during the test can come only from the
    // event.
    AppOptions.RefreshTime = 10;
    const struct {
        const char* name;
        std::function<void(CBackgroundThread&, SleepingClocks&)> event;
        int wakes;
    } cases[] = {
        {"logind says the machine woke",
         [](CBackgroundThread& background, SleepingClocks&) { Post<msg::MachineWoke>(background); }, 1},
        {"the clocks show a sleep",
         [](CBackgroundThread&, SleepingClocks& clocks) {
             clocks.sleptNanoseconds = std::chrono::nanoseconds(1h).count();
         },
         1},
        {"both, one wake",
         [](CBackgroundThread& background, SleepingClocks& clocks) {
             // The sleep is set before the message is posted, so the worker can learn of the same
             // wake in both ways. It must still check once and tell the window once.
             clocks.sleptNanoseconds = std::chrono::nanoseconds(1h).count();
             Post<msg::MachineWoke>(background);
         },
         1},
        {"the network comes back",
         [](CBackgroundThread& background, SleepingClocks&) {
             // The worker has been told that the network is reachable before the event, so it has
             // to be lost first for its return to be a change. This is no wake, and the window is
             // told of none.
             Post<msg::NetworkChanged>(background, NetworkReach::Unreachable);
             Post<msg::NetworkChanged>(background, NetworkReach::Reachable);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> frontPageRequests{0};
        LocalHttpServer server([&](httplib::Server& routes) {
            routes.Get("/", [&](const httplib::Request&, httplib::Response& response) {
                ++frontPageRequests;
                response.set_content("<p><a href=\"/x\">X</a></p>", "text/html");
            });
        });
        SleepingClocks clocks;
        auto recorder = AfxBeginThread<Recorder>();
        Recorder* receiver = recorder.get();
        auto background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
            .frontPageUrl = server.Url(""),
            .checkVersion = false,
            .linkReceiver = [receiver] { return receiver; },
            .statusReceiver = [receiver] { return receiver; },
            .machineClocks = clocks.Clocks(),
        });
        // The network is reachable, so a wake's check need not wait for it.
        Post<msg::NetworkChanged>(*background.get(), NetworkReach::Reachable);
        // The first check has to be over before the event, or the event could fall into it and the
        // second fetch would not show what caused it.
        ASSERT_TRUE(WaitFor([&] { return recorder->Reports().size() >= 2; }));

        const auto before = std::chrono::steady_clock::now();
        c.event(*background.get(), clocks);
        ASSERT_TRUE(WaitFor([&] { return frontPageRequests >= 2; }));
        // Within the pause after the event, not the ten seconds a wake
        // waits for the network at most.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
        // A few idle steps more: a burst gives one check.
        std::this_thread::sleep_for(2500ms);
        background.Stop();
        recorder.Stop();
        // One fetch from the start and one from the event, even after the idle steps.
        EXPECT_EQ(frontPageRequests, 2);
        EXPECT_EQ(recorder->Wakes(), c.wakes);
    }
}

// Stands in for the main window and keeps every report of a check.
class StatusWindow : public MessageReceiver {
public:
    // Runs on the test's thread while it processes events, so the list needs no lock, unlike the
    // Recorder's. Messages of other kinds are left alone; a report is taken over, copied and
    // freed.
    void WindowProc(Message message) override
    {
        if (message.id == WM_CHECK_STATUS)
            reports.push_back(*message.Take<CheckOutcome>());
    }
    std::vector<CheckOutcome> reports;
};

TEST_F(BackgroundThreadTest, TheFirstCheckWaitsForTheWindowSoItsOutcomeIsNotLost)
{
    LocalHttpServer server([](httplib::Server& routes) {
        routes.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p><a href=\"/x\">X</a></p>", "text/html");
        });
    });
    AppOptions.RefreshTime = 10;
    // Without a statusReceiver the reports go to the main window, and none is set yet. The worker
    // must hold back its first check until there is one.
    auto background = AfxBeginThread<CBackgroundThread>(BackgroundSources{
        .frontPageUrl = server.Url(""),
        .checkVersion = false,
        .linkReceiver = [] { return nullptr; },
    });
    std::this_thread::sleep_for(300ms);
    // The front page would have been asked for by now had the worker not waited.
    EXPECT_TRUE(server.Requests().empty());

    StatusWindow window;
    const WindowEndpoint endpoint(window);
    g_pMainWnd.Set(endpoint.Handle());
    // An EXPECT, not an ASSERT, so that a time-out still reaches the stop below.
    EXPECT_TRUE(ProcessEventsUntil([&] { return window.reports.size() >= 2; }, 20s));
    // Needed here: the window is declared after the worker's handle and would be destroyed first,
    // while the worker could still send to it.
    background.Stop();
    EXPECT_EQ(Summary(window.reports), (std::vector<Report>{
                                           {CheckState::Started, ""},
                                           {CheckState::Succeeded, ""},
                                       }));
}

}  // namespace
