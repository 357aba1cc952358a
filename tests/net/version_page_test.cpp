#include "common/app_options.h"
#include "common/messages.h"
#include "framework/main_window_ref.h"
#include "framework/thread_handle.h"
#include "framework/win_thread.h"
#include "framework/window_registry.h"
#include "net/version_page.h"
#include "string_table.h"
#include "support/local_http_server.h"
#include "support/offer_counter.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <utility>

using namespace std::chrono_literals;

namespace {

TEST(FindValueTest, FollowsTheLookupRule)
{
    // The value ends at the first "-->" after the key, so one in front of the key does not matter.
    // A key with no "-->" behind it still counts as found, with an empty value.
    const struct {
        const char* text;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"<p>x</p><!-- TW_Latest_Version 1.1 -->", "TW_Latest_Version", true, "1.1"},
        {"<!--\nTW_Latest_Version \t2.0\r\n-->", "TW_Latest_Version", true, "2.0"},
        // The digit 1 is not in the key, so it stays.
        {"TW_Latest_Version1.2-->", "TW_Latest_Version", true, "1.2"},
        // The key goes as a set of characters: "download" loses its letters too.
        {"TW_Download_URLdownloads/x.exe-->", "TW_Download_URL", true, "s/x.exe"},
        {"TW_Latest_Version 1.1", "TW_Latest_Version", true, ""},
        {"--> TW_Latest_Version 3 -->", "TW_Latest_Version", true, "3"},
        {"TW_Latest_Version 1.1 --> TW_Latest_Version 2.0 -->", "TW_Latest_Version", true, "1.1"},
        {"tw_latest_version 1.1 -->", "TW_Latest_Version", false, "unchanged"},
        {"", "TW_Latest_Version", false, "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The starting text shows that a missing key leaves the output as it was, where a found
        // key without an end empties it.
        std::string value = "unchanged";
        EXPECT_EQ(FindValue(c.text, c.key, value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

// AppOptions outlives a test, so values stored by an earlier one are cleared before the next
// begins.
class VersionOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppOptions.LatestVersion.clear();
        AppOptions.DownloadURL.clear();
    }

    // Read from the string table, so the expected fallbacks follow the program's own resources.
    const std::string m_ownVersion = LoadString(IDS_PROGRAM_VERSION);
    const std::string m_defaultInstaller = LoadString(IDS_DEFAULT_INSTALLER_URL);
};

TEST(CompareVersionsTest, ComparesDottedNumbers)
{
    using std::strong_ordering;
    // Parts compare as numbers, so 1.10 beats 1.9 because 10 is more than 9. Missing parts count
    // as zero and leading zeros are ignored. The row of nines is too large for a 64-bit integer,
    // yet its last digit must still decide. A malformed version on either side gives no order at
    // all.
    const struct {
        const char* a;
        const char* b;
        std::optional<strong_ordering> order;
    } cases[] = {
        {"1.10", "1.9", strong_ordering::greater},
        {"1.0", "1.0.0", strong_ordering::equal},
        {"2", "1.9.9", strong_ordering::greater},
        {"1.0.1", "1.0", strong_ordering::greater},
        {"01.002", "1.2", strong_ordering::equal},
        {"0.9", "1.0", strong_ordering::less},
        {"99999999999999999999999.1", "99999999999999999999998.9", strong_ordering::greater},
        {"", "1.0", std::nullopt},
        {"1.1a", "1.0", std::nullopt},
        {"v1.1", "1.0", std::nullopt},
        {"1..1", "1.0", std::nullopt},
        {"1.1.", "1.0", std::nullopt},
        {"-1", "1.0", std::nullopt},
        {"1.0", "1 .1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " against " + c.b);
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order);
    }
}

TEST_F(VersionOptionsTest, OffersOnlyANewerVersion)
{
    // The offers in the table are worked out against version 1.0, so with another own version the
    // rows would mean nothing.
    ASSERT_EQ(m_ownVersion, "1.0");
    // The version found is stored even when it cannot be compared, as with 1.1-beta, but then
    // nothing is offered. An unfinished entry stores an empty version, while a page without the
    // key falls back to the program's own.
    const struct {
        std::string text;
        bool offer;
        std::string latest;
        std::string installer;
    } cases[] = {
        {"<!-- TW_Latest_Version 1.0 -->", false, "1.0", m_defaultInstaller},
        {"<!-- TW_Latest_Version 1.0.0 -->", false, "1.0.0", m_defaultInstaller},
        {"<!-- TW_Latest_Version 1.1 -->", true, "1.1", m_defaultInstaller},
        {"<!-- TW_Latest_Version 0.9 -->", false, "0.9", m_defaultInstaller},
        {"<!-- TW_Latest_Version 1.1 --><!-- TW_Download_URL http://maker.test/setup.exe -->", true, "1.1",
         "http://maker.test/setup.exe"},
        {"<!-- TW_Latest_Version 1.1-beta -->", false, "1.1-beta", m_defaultInstaller},
        {"TW_Latest_Version 1.1", false, "", m_defaultInstaller},
        {"", false, m_ownVersion, m_defaultInstaller},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // AppOptions is not cleared between rows, so each call has to write both fields: the row
        // after the maker.test address expects the default installer again.
        CVersionPage page;
        page.text = c.text;
        EXPECT_EQ(ReadVersionPage(page), c.offer);
        EXPECT_EQ(AppOptions.LatestVersion, c.latest);
        EXPECT_EQ(AppOptions.DownloadURL, c.installer);
    }
}

// A worker that runs the version check as its whole life.
class VersionCheckWorker : public CWinThread {
public:
    explicit VersionCheckWorker(std::string url) : m_url(std::move(url)) {}

protected:
    // The whole check runs here, and the false return keeps the thread from going on to handle
    // messages, so Wait() in the tests returns once the check is over.
    bool InitInstance() override
    {
        CheckForNewVersion(*this, m_url);
        return false;
    }
    void DispatchMessage(Message) override {}

private:
    std::string m_url;
};

// The version entry sits at the front, ahead of 4096 spaces, so a download that stops early can
// already hold a complete entry.
std::string NewerPage()
{
    return "<html><!--\nTW_Latest_Version 1.1\n-->\n" + std::string(4096, ' ') + "</html>";
}

void VersionRoutes(httplib::Server& server)
{
    server.Get("/newer", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(NewerPage(), "text/html");
    });
    // Sends the same newer version with status 404, so only the status can keep it from being
    // offered.
    server.Get("/newer-but-missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content(NewerPage(), "text/html");
    });
    // The key arrives, then the connection breaks.
    server.Get("/newer-but-broken", [](const httplib::Request&, httplib::Response& response) {
        // Promises 8192 bytes but sends the 4140 of the page; returning false then ends the
        // transfer short of the stated length.
        response.set_content_provider(8192, "text/html", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            const std::string page = NewerPage();
            sink.write(page.data(), page.size());
            return false;
        });
    });
}

class CheckForNewVersionTest : public VersionOptionsTest {
protected:
    // Runs once, before any test in the suite starts a worker.
    static void SetUpTestSuite() { InitHttpClient(); }
    void SetUp() override
    {
        VersionOptionsTest::SetUp();
        g_pMainWnd.Reset();
    }
    // The global must not go on referring to m_endpoint, which is destroyed with the fixture.
    void TearDown() override { g_pMainWnd.Reset(); }

    // The endpoint is built on m_window, so it has to be declared after it; that also makes it go
    // first.
    LocalHttpServer m_server{VersionRoutes};
    OfferCounter m_window;
    WindowEndpoint m_endpoint{m_window};
};

TEST_F(CheckForNewVersionTest, OffersOnceWhenTheWindowIsUp)
{
    auto worker = AfxBeginThread<VersionCheckWorker>(m_server.Url("/newer"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_server.Requests().size() == 1; }));
    // The condition never holds, so this simply processes events for 200 ms and gives a premature
    // offer time to show up.
    ProcessEventsUntil([] { return false; }, 200ms);
    EXPECT_EQ(m_window.offers, 0) << "offered before there was a window";

    g_pMainWnd.Set(m_endpoint.Handle());
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_window.offers > 0; }));
    // Once the worker has ended no further offer can be sent, and one more round of events
    // delivers any that is still queued. Only then does a count of 1 prove that it was offered
    // once.
    worker->Wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window.offers, 1);
    EXPECT_EQ(AppOptions.LatestVersion, "1.1");
}

TEST_F(CheckForNewVersionTest, AFailedDownloadOffersNothing)
{
    // The window is up from the start, so a missing window cannot be the reason that no offer
    // comes.
    g_pMainWnd.Set(m_endpoint.Handle());
    const DeadPort refusing(DeadPort::Kind::Refusing);
    for (const std::string& url :
         {m_server.Url("/newer-but-missing"), m_server.Url("/newer-but-broken"), refusing.Url()}) {
        SCOPED_TRACE(url);
        auto worker = AfxBeginThread<VersionCheckWorker>(url);
        worker->Wait();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_window.offers, 0);
        // A failed download must leave the same fallbacks as a page without entries, even though
        // two of the addresses did send a newer version.
        EXPECT_EQ(AppOptions.LatestVersion, m_ownVersion);
        EXPECT_EQ(AppOptions.DownloadURL, m_defaultInstaller);
    }
}

}  // namespace
