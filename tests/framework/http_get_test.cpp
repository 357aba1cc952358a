/*
 * Drives HttpGet against a local server and checks what reaches the body sink, what the server saw
 * and how a transfer ends. The fixture builds requests whose sink records into its own members,
 * and the tests steer that sink through m_accept. The last test needs no server: it checks the
 * wording chosen for libcurl's error codes.
 */
#include "framework/http_get.h"
#include "framework/transfer_failure.h"
#include "support/local_http_server.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void Routes(httplib::Server& server)
{
    // The redirect carries a body of its own, so that a client passing it on to the sink would be
    // caught.
    server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/file");
        response.set_content("the redirect's own body", "text/html");
    });
    server.Get("/file", [](const httplib::Request&, httplib::Response& response) {
        // 5000 bytes, to exceed the 4096-byte cap set in one of the tests.
        response.set_content(std::string(5000, 'f'), "application/octet-stream");
    });
}

class HttpGetSinkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitHttpClient(); }

    HttpGetRequest Request(const std::string& path)
    {
        HttpGetRequest request;
        request.url = m_server.Url(path);
        request.agent = "Zarnet";
        request.headers = {"Accept: application/*", "X-Extra: 1"};
        // The lambda holds the fixture's address, so the request must not outlive the test.
        // m_accept is read at each call, so a test can set it before or after building the
        // request.
        request.bodySink = [this](long status, std::string_view bytes) {
            m_statuses.push_back(status);
            m_received.append(bytes);
            return m_accept;
        };
        return request;
    }

    LocalHttpServer m_server{Routes};
    std::vector<long> m_statuses;
    std::string m_received;
    bool m_accept = true;
};

TEST_F(HttpGetSinkTest, TheSinkGetsOnlyTheFinalBodyWithItsStatus)
{
    const HttpGetResult result = HttpGet(Request("/moved"));
    EXPECT_TRUE(result.Succeeded()) << result.reason;
    EXPECT_EQ(result.status, 200);
    // With a sink in place the bytes go there and the result's own body stays empty.
    EXPECT_TRUE(result.body.empty());
    EXPECT_EQ(m_received, std::string(5000, 'f'));
    // The number of sink calls depends on how the body is split up, so only the values are pinned.
    // An empty list would match too, but the check of the received bytes rules that out.
    EXPECT_EQ(m_statuses, std::vector<long>(m_statuses.size(), 200));

    // The lines go with every request, the redirected one too; the
    // request's Accept replaces the library's own.
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const SeenRequest& request : requests) {
        SCOPED_TRACE(request.path);
        // The headers can hold a name more than once, so a count of one shows that no second
        // Accept line was sent.
        EXPECT_EQ(request.headers.count("Accept"), 1u);
        EXPECT_EQ(request.headers.find("Accept")->second, "application/*");
        EXPECT_EQ(request.headers.count("X-Extra"), 1u);
    }
}

TEST_F(HttpGetSinkTest, ARefusingSinkOrTheCapEndsTheTransfer)
{
    m_accept = false;
    HttpGetResult result = HttpGet(Request("/file"));
    EXPECT_EQ(result.outcome, HttpOutcome::Failed);
    // The status is known before the first body bytes arrive, so it survives the refusal.
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(m_statuses.size(), 1u);

    m_accept = true;
    // Drops what the refused transfer left behind, which would otherwise count towards the limit
    // checked below.
    m_received.clear();
    HttpGetRequest capped = Request("/file");
    capped.maxBody = 4096;
    result = HttpGet(capped);
    EXPECT_EQ(result.outcome, HttpOutcome::TooLarge);
    // An upper bound, since how much gets through before the cap strikes is left open.
    EXPECT_LE(m_received.size(), 4096u);
}

TEST(TransferFailureReasonTest, NamesWhatWentWrongInPlainWords)
{
    // Several codes share one wording, and the last two rows show the general "network error".
    const struct {
        CURLcode code;
        std::string_view reason;
    } cases[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "host not found"},
        {CURLE_COULDNT_RESOLVE_PROXY, "proxy not found"},
        {CURLE_COULDNT_CONNECT, "connection refused"},
        {CURLE_OPERATION_TIMEDOUT, "timed out"},
        {CURLE_SSL_CONNECT_ERROR, "TLS error"},
        {CURLE_PEER_FAILED_VERIFICATION, "TLS error"},
        {CURLE_SSL_CACERT_BADFILE, "TLS error"},
        {CURLE_SSL_PINNEDPUBKEYNOTMATCH, "TLS error"},
        {CURLE_GOT_NOTHING, "connection lost"},
        {CURLE_PARTIAL_FILE, "connection lost"},
        {CURLE_TOO_MANY_REDIRECTS, "too many redirects"},
        {CURLE_UNSUPPORTED_PROTOCOL, "network error"},
        {CURLE_OUT_OF_MEMORY, "network error"},
    };
    for (const auto& c : cases) {
        // Adds libcurl's own description to a failure, to tell apart rows that expect the same
        // words.
        SCOPED_TRACE(curl_easy_strerror(c.code));
        EXPECT_EQ(TransferFailureReason(c.code), c.reason);
    }
}

}  // namespace
