#include "net/download_page.h"
#include "support/local_http_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Bytes that differ from their neighbours, so a lost or repeated stretch
// shows; no zero byte unless one is put in.
std::string Body(std::size_t size)
{
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('!' + i % 89);
    return body;
}

std::string WithZeroByte()
{
    std::string body = Body(3000);
    body[1024 + 99] = '\0';
    return body;
}

// Sends `body` in pieces of uneven sizes: a short piece is not the end.
void SendInPieces(httplib::Response& response, std::string body, std::vector<std::size_t> pieces)
{
    response.set_chunked_content_provider(
        "text/html", [body = std::move(body), pieces = std::move(pieces)](std::size_t offset, httplib::DataSink& sink) {
            std::size_t sent = 0;
            for (const std::size_t piece : pieces) {
                sink.write(body.data() + sent, piece);
                sent += piece;
            }
            static_cast<void>(offset);
            sink.done();
            return true;
        });
}

// A body of `size` bytes in 1 MiB chunks, without a declared length.
void SendChunked(httplib::Response& response, std::size_t size)
{
    response.set_chunked_content_provider("text/html", [size](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= size) {
            sink.done();
            return true;
        }
        const std::string chunk(std::min<std::size_t>(size - offset, 1024 * 1024), 'x');
        return sink.write(chunk.data(), chunk.size());
    });
}

void Routes(httplib::Server& server)
{
    server.Get("/2048", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(Body(2048), "text/html");
    });
    server.Get("/zero", [](const httplib::Request&, httplib::Response& response) {
        SendInPieces(response, WithZeroByte(), {1024, 476, 1, 1499});
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/2048");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("<html><a href=\"/home\">Not found</a></html>", "text/html");
    });
    server.Get("/busy", [](const httplib::Request&, httplib::Response& response) {
        response.status = 503;
        response.set_content("<html><a href=\"/later\">Try again later</a></html>", "text/html");
    });
    // Declares 8192 bytes and breaks the connection after 3072.
    server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(8192, "text/html", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            const std::string part = Body(3072);
            sink.write(part.data(), part.size());
            return false;
        });
    });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("file:///etc/passwd");
    });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/loop");
    });
    server.Get("/at-cap", [](const httplib::Request&, httplib::Response& response) {
        SendChunked(response, kMaxHttpBody);
    });
    server.Get("/over-cap", [](const httplib::Request&, httplib::Response& response) {
        SendChunked(response, kMaxHttpBody + 1);
    });
}

class DownloadPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitHttpClient(); }

    LocalHttpServer m_server{Routes};
};

TEST_F(DownloadPageTest, KeepsEveryByteOfTheBody)
{
    const struct {
        const char* path;
        std::string body;
    } cases[] = {
        {"/2048", Body(2048)},
        {"/zero", WithZeroByte()},
        {"/moved", Body(2048)},
        {"/at-cap", std::string(kMaxHttpBody, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string page;
        const DownloadResult result = DownloadPage(m_server.Url(c.path), page);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.reason, "");
        EXPECT_EQ(page.size(), c.body.size());
        EXPECT_TRUE(page == c.body);
    }
}

TEST_F(DownloadPageTest, FailsWithAPlainReasonAndKeepsOnlyWhatAPageCanUse)
{
    const DeadPort refusing(DeadPort::Kind::Refusing);
    const struct {
        std::string url;
        std::string page;
        std::string reason;
    } cases[] = {
        // An error page is not the page: it would make every link look gone.
        {m_server.Url("/missing"), "", "HTTP 404"},
        {m_server.Url("/busy"), "", "HTTP 503"},
        {m_server.Url("/broken"), Body(3072), "connection lost"},
        {refusing.Url(), "", "connection refused"},
        // A server that speaks plain HTTP fails the handshake.
        {"https" + m_server.Url().substr(std::string_view("http").size()), "", "TLS error"},
        {m_server.Url("/to-file"), "", "network error"},
        {m_server.Url("/loop"), "", "too many redirects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string page;
        const DownloadResult result = DownloadPage(c.url, page);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(page == c.page) << page.size() << " bytes";
    }
}

TEST_F(DownloadPageTest, ABodyOverTheCapFails)
{
    std::string page;
    const DownloadResult result = DownloadPage(m_server.Url("/over-cap"), page);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.reason, "page too large");
    EXPECT_LE(page.size(), kMaxHttpBody);
}

TEST_F(DownloadPageTest, SendsTheAgentNameAndNoOtherHeadersOnAFreshConnection)
{
    std::string page;
    ASSERT_FALSE(DownloadPage(m_server.Url("/2048"), page).failed);
    ASSERT_FALSE(DownloadPage(m_server.Url("/2048"), page).failed);

    const std::vector<SeenRequest> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    std::set<std::string> names;
    for (const auto& [name, value] : requests[0].headers) {
        // The server adds the peer's address to what it received.
        if (name.rfind("REMOTE_", 0) != 0 && name.rfind("LOCAL_", 0) != 0)
            names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Accept", "Host", "User-Agent"}));
    EXPECT_EQ(requests[0].headers.find("User-Agent")->second, "Microsoft Internet Explorer");
    EXPECT_NE(requests[0].headers.find("REMOTE_PORT")->second, requests[1].headers.find("REMOTE_PORT")->second)
        << "the second download reused the first one's connection";
}

TEST_F(DownloadPageTest, AServerThatNeverAnswersFailsAfterTheTimeOut)
{
    const DeadPort silent(DeadPort::Kind::Silent);
    const auto start = std::chrono::steady_clock::now();
    std::string page;
    const DownloadResult result = DownloadPage(silent.Url(), page, {.timeouts = {.connect = 1s, .stalled = 1s}});
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.reason, "timed out");
    EXPECT_TRUE(page.empty());
    // Far below the default of 30 s: the short time-out was applied.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
}

}  // namespace
