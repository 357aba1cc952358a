/*
 * Runs DownloadPage against a local HTTP server on which each path gives one kind of answer:
 * whole, compressed, redirected, partial, cut off or too large. A test picks a path and checks the
 * page text, the failed flag and the reason. Expected bodies come from the same helpers the routes
 * send from, so both sides agree byte for byte. The server also records the requests it receives,
 * which lets tests check the headers and whether a connection was reused.
 */
#include "net/download_page.h"
#include "support/local_http_server.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Bytes that differ from their neighbours, so a lost or repeated stretch
// shows; no zero byte unless one is put in.
std::string Body(std::size_t size)
{
    std::string body(size, '\0');
    // Cycles through 89 printable characters, from '!' to 'y'. As 89 shares no factor with the
    // powers of two used as buffer sizes, a lost block shifts the pattern: 1024 missing bytes move
    // it by 45.
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('!' + i % 89);
    return body;
}

std::string WithZeroByte()
{
    std::string body = Body(3000);
    // The zero byte sits at index 1123 of 3000. Code that took the body for a C string would stop
    // there.
    body[1024 + 99] = '\0';
    return body;
}

// Sends `body` in pieces of uneven sizes: a short piece is not the end.
void SendInPieces(httplib::Response& response, std::string body, std::vector<std::size_t> pieces)
{
    // The provider runs after this function has returned, so it owns the body and the sizes. The
    // sizes must not add up to more than the body holds, as the write below does not check. One
    // call sends everything, which is why the offset is not needed.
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
        // The offset tells how much has been sent. A size of 1 MiB + 1 gives a chunk of 1048576
        // bytes, then one of 1 byte, and the third call ends the body.
        if (offset >= size) {
            sink.done();
            return true;
        }
        const std::string chunk(std::min<std::size_t>(size - offset, 1024 * 1024), 'x');
        // Returns false once the client has hung up, which ends the transfer early.
        return sink.write(chunk.data(), chunk.size());
    });
}

// zlib's window bits for each wrapping of a deflate stream.
constexpr int kGzipWrapping = 16 + MAX_WBITS;
// zlib takes 16 added to the window bits as a request for a gzip header. Without it the zlib
// header is written, which is the format HTTP calls "deflate".
constexpr int kZlibWrapping = MAX_WBITS;

// `body` compressed whole, as a server that keeps its pages compressed
// sends them.
std::string Compressed(const std::string& body, int wrapping)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, wrapping, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives an upper limit for the compressed size, so one call with Z_FINISH can
    // complete the stream. The string is cut to the bytes produced afterwards.
    std::string out(deflateBound(&stream, body.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A gzip stream of `decoded` zero bytes, compressed a mebibyte at a time as
// the client takes it: a few hundred kilobytes that decode to far more.
void SendGzipBomb(httplib::Response& response, std::size_t decoded)
{
    // Shared by the provider and the release function at the end, both of which run after this
    // function has returned. zlib's state also points back to the z_stream, so it has to keep one
    // address.
    auto stream = std::make_shared<z_stream>();
    deflateInit2(stream.get(), Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWrapping, 8, Z_DEFAULT_STRATEGY);
    response.set_header("Content-Encoding", "gzip");
    response.set_chunked_content_provider(
        "application/octet-stream",
        [stream, decoded](std::size_t, httplib::DataSink& sink) {
            static const std::string zeros(1024 * 1024, '\0');
            // True for the mebibyte that reaches the wanted size. For 300 MiB that is the 300th
            // call, with 299 MiB already taken in. A size that is no whole number of mebibytes is
            // rounded up.
            const bool last = stream->total_in + zeros.size() >= decoded;
            stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            stream->avail_in = static_cast<uInt>(zeros.size());
            std::string out(64 * 1024, '\0');
            // A full output buffer means that more may be waiting, so the loop goes on until
            // deflate leaves room. Stopping earlier could lose input, because next_in is set anew
            // in the next call.
            do {
                stream->next_out = reinterpret_cast<Bytef*>(out.data());
                stream->avail_out = static_cast<uInt>(out.size());
                deflate(stream.get(), last ? Z_FINISH : Z_NO_FLUSH);
                const std::size_t produced = out.size() - stream->avail_out;
                // zlib may keep its output back for a while, and then there is nothing to send. A
                // failed write means the client has gone, so compressing stops.
                if (produced > 0 && !sink.write(out.data(), produced))
                    return false;
            } while (stream->avail_out == 0);
            if (last)
                sink.done();
            return true;
        },
        [stream](bool) { deflateEnd(stream.get()); });
}

void Routes(httplib::Server& server)
{
    // The test server compresses a text page by itself when asked to; these
    // come compressed by hand, under a type it leaves alone.
    for (const auto& [path, wrapping, name] :
         {std::tuple{"/gzip", kGzipWrapping, "gzip"}, std::tuple{"/deflate", kZlibWrapping, "deflate"}}) {
        // Captured by value, because the list the loop runs over is gone by the time a request
        // arrives.
        server.Get(path, [wrapping, name](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", name);
            response.set_content(Compressed(WithZeroByte(), wrapping), "application/octet-stream");
        });
    }
    server.Get("/bomb", [](const httplib::Request&, httplib::Response& response) {
        SendGzipBomb(response, std::size_t{300} * 1024 * 1024);
    });
    // Names its version and answers 304 to a request that holds it.
    server.Get("/news", [](const httplib::Request& request, httplib::Response& response) {
        // Both headers have to come back exactly as sent, so a client that returned just one would
        // get the full page instead of a 304.
        if (request.get_header_value("If-None-Match") == "\"v7\""
            && request.get_header_value("If-Modified-Since") == "Tue, 15 Dec 2026 08:00:00 GMT") {
            response.status = 304;
            return;
        }
        response.set_header("ETag", "\"v7\"");
        response.set_header("Last-Modified", "Tue, 15 Dec 2026 08:00:00 GMT");
        response.set_content(Body(2048), "text/html");
    });
    server.Get("/not-modified", [](const httplib::Request&, httplib::Response& response) { response.status = 304; });
    server.Get("/2048", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(Body(2048), "text/html");
    });
    server.Get("/zero", [](const httplib::Request&, httplib::Response& response) {
        // The pieces add up to the 3000 bytes of the body: 1024 + 476 + 1 + 1499. The zero byte at
        // index 1123 falls into the second.
        SendInPieces(response, WithZeroByte(), {1024, 476, 1, 1499});
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/2048"); });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("<html><a href=\"/home\">Not found</a></html>", "text/html");
    });
    server.Get("/busy", [](const httplib::Request&, httplib::Response& response) {
        response.status = 503;
        response.set_content("<html><a href=\"/later\">Try again later</a></html>", "text/html");
    });
    server.Get("/no-content", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    server.Get("/part", [](const httplib::Request&, httplib::Response& response) {
        response.status = 206;
        response.set_header("Content-Range", "bytes 0-1023/2048");
        response.set_content(Body(1024), "text/html");
    });
    server.Get("/empty",
               [](const httplib::Request&, httplib::Response& response) { response.set_content("", "text/html"); });
    // Declares 8192 bytes and breaks the connection after 3072.
    server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(8192, "text/html", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            // Returning false breaks off the answer with 5120 of the declared 8192 bytes still
            // owed.
            const std::string part = Body(3072);
            sink.write(part.data(), part.size());
            return false;
        });
    });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
        // Leads from HTTP to a file address. The client has to refuse it, and the test expects an
        // empty page and "network error".
        response.set_redirect("file:///etc/passwd");
    });
    // Redirects to itself, so the client's own limit on redirects has to end it.
    server.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
    // This size and the one below differ by a single byte, which pins down that a body of exactly
    // kMaxHttpBody is still accepted.
    server.Get("/at-cap",
               [](const httplib::Request&, httplib::Response& response) { SendChunked(response, kMaxHttpBody); });
    server.Get("/over-cap",
               [](const httplib::Request&, httplib::Response& response) { SendChunked(response, kMaxHttpBody + 1); });
}

class DownloadPageTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite makes a download.
    static void SetUpTestSuite() { InitHttpClient(); }

    // A new server for each test, so the recorded requests begin empty and the counts below hold
    // for one test alone.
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
        // Decoded: the page is what the server meant, not what it sent.
        {"/gzip", WithZeroByte()},
        {"/deflate", WithZeroByte()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string page;
        const DownloadResult result = DownloadPage(m_server.Url(c.path), page);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.reason, "");
        EXPECT_EQ(page.size(), c.body.size());
        // Compared inside EXPECT_TRUE, so that a mismatch does not print megabytes of page text.
        // The size check above tells how far off it is.
        EXPECT_TRUE(page == c.body);
    }
}

TEST_F(DownloadPageTest, FailsWithAPlainReasonAndKeepsOnlyWhatAPageCanUse)
{
    const DeadPort refusing(DeadPort::Kind::Refusing);
    // A body sent with an HTTP error status is dropped: /missing and /busy both send links, yet
    // the page stays empty. The broken connection is the one case that keeps text, the 3072 bytes
    // that arrived before the break.
    const struct {
        std::string url;
        std::string page;
        std::string reason;
    } cases[] = {
        // An error page is not the page: it would make every link look gone.
        {m_server.Url("/missing"), "", "HTTP 404"},
        {m_server.Url("/busy"), "", "HTTP 503"},
        // Nothing, or a part never asked for, is not the page either.
        {m_server.Url("/no-content"), "", "HTTP 204"},
        {m_server.Url("/part"), "", "HTTP 206"},
        {m_server.Url("/empty"), "", "empty page"},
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
        // The reason is compared as a whole, so these short texts are part of what DownloadPage
        // promises its callers.
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(page == c.page) << page.size() << " bytes";
    }
}

TEST_F(DownloadPageTest, ABodyOverTheCapFails)
{
    // The cap counts decoded bytes: 300 MiB of zeros come as about 300 KB.
    for (const char* path : {"/over-cap", "/bomb"}) {
        SCOPED_TRACE(path);
        std::string page;
        const DownloadResult result = DownloadPage(m_server.Url(path), page);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.reason, "page too large");
        // Neither answer declares its decoded size, so the limit has to be applied while the bytes
        // arrive, and the page must not grow past it even on failure.
        EXPECT_LE(page.size(), kMaxHttpBody);
    }
}

TEST_F(DownloadPageTest, AsksWhetherTheHeldPageChangedOnlyWhenItHoldsOne)
{
    std::string page;
    const DownloadResult first = DownloadPage(m_server.Url("/news"), page);
    ASSERT_FALSE(first.failed) << first.reason;
    EXPECT_FALSE(first.unchanged);
    EXPECT_TRUE(page == Body(2048));
    EXPECT_EQ(first.validators.etag, "\"v7\"");
    EXPECT_EQ(first.validators.lastModified, "Tue, 15 Dec 2026 08:00:00 GMT");

    // The page still holds the first body here. An unchanged answer empties it, so a caller that
    // needs the old text has to keep its own copy.
    const DownloadResult again = DownloadPage(m_server.Url("/news"), page, {.held = first.validators});
    EXPECT_FALSE(again.failed) << again.reason;
    EXPECT_TRUE(again.unchanged);
    EXPECT_TRUE(page.empty());

    // Unasked, a 304 is no answer.
    const DownloadResult unasked = DownloadPage(m_server.Url("/not-modified"), page);
    EXPECT_TRUE(unasked.failed);
    EXPECT_FALSE(unasked.unchanged);
    EXPECT_EQ(unasked.reason, "HTTP 304");

    const std::vector<SeenRequest> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Requests 0 and 2 were made without held validators and must carry neither header. Request 1
    // is the one that asked, and its 304 already shows that both headers arrived.
    for (const SeenRequest& request : {requests[0], requests[2]}) {
        EXPECT_EQ(request.headers.count("If-None-Match"), 0u);
        EXPECT_EQ(request.headers.count("If-Modified-Since"), 0u);
    }
}

TEST_F(DownloadPageTest, SendsTheAgentNameAndTheEncodingsItReadsAndNothingElseOnAFreshConnection)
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
    // The exact set is compared, so a header that the client library adds by itself makes this
    // fail.
    EXPECT_EQ(names, (std::set<std::string>{"Accept", "Accept-Encoding", "Host", "User-Agent"}));
    EXPECT_EQ(requests[0].headers.find("User-Agent")->second, "Microsoft Internet Explorer");
    for (const char* encoding : {"gzip", "deflate", "br", "zstd"})
        EXPECT_NE(requests[0].headers.find("Accept-Encoding")->second.find(encoding), std::string::npos) << encoding;
    // Both downloads go to the same server, so a different client port shows that the second
    // opened a connection of its own.
    EXPECT_NE(requests[0].headers.find("REMOTE_PORT")->second, requests[1].headers.find("REMOTE_PORT")->second)
        << "the second download reused the first one's connection";
}

TEST_F(DownloadPageTest, AServerThatNeverAnswersFailsAfterTheTimeOut)
{
    const DeadPort silent(DeadPort::Kind::Silent);
    const auto start = std::chrono::steady_clock::now();
    std::string page;
    // Both time-outs are shortened, so the test ends soon whether the silent port holds up the
    // connection itself or the answer after it.
    const DownloadResult result = DownloadPage(silent.Url(), page, {.timeouts = {.connect = 1s, .stalled = 1s}});
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.reason, "timed out");
    EXPECT_TRUE(page.empty());
    // Far below the default of 30 s: the short time-out was applied.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
}

}  // namespace
