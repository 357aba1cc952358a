#include "counting_relay.h"
#include "net/download_page.h"
#include "pages.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// Bytes on the wire, request and response together, for one check of three
// front pages of the sizes the real ones have: sent whole, gzipped as most
// news servers send it, brotli as the test server picks when offered, and
// unchanged (a 304 to the validators of the last page). Each figure sits
// beside the whole page's on the same page, as a fraction of it.

namespace {

using namespace std::chrono_literals;

constexpr std::array<std::size_t, 3> kPageBytes{260'000, 60'000, 90'000};
constexpr char kLastModified[] = "Tue, 15 Dec 2026 08:00:00 GMT";

std::string ETag(std::size_t page)
{
    return "\"front-" + std::to_string(page) + "\"";
}

// Gzip at zlib's default level, the level servers commonly use.
std::string Gzipped(const std::string& body)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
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

// The news site on loopback behind a relay that counts its bytes.
class Site {
public:
    Site()
    {
        for (const std::size_t bytes : kPageBytes) {
            m_pages.push_back(FrontPage(bytes));
            m_gzipped.push_back(Gzipped(m_pages.back()));
        }
        m_server.Get(R"(/(raw|gzip|br)/(\d))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string how = request.matches[1];
            const std::size_t page = std::stoul(request.matches[2]);
            response.set_header("ETag", ETag(page));
            response.set_header("Last-Modified", kLastModified);
            if (request.get_header_value("If-None-Match") == ETag(page)) {
                response.status = 304;
                return;
            }
            // The test server compresses text of its own accord, brotli
            // first; a type it leaves alone keeps the other two as they are.
            if (how == "br")
                return response.set_content(m_pages[page], "text/html");
            if (how == "gzip")
                response.set_header("Content-Encoding", "gzip");
            response.set_content(how == "gzip" ? m_gzipped[page] : m_pages[page], "application/octet-stream");
        });
        const int port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
        m_relay = std::make_unique<CountingRelay>(port);
    }
    ~Site()
    {
        m_relay.reset();
        m_server.stop();
        m_thread.join();
    }

    const std::string& Page(std::size_t page) const { return m_pages[page]; }

    // One check as the program makes it; false when the page was not the
    // one served, or not as expected unchanged.
    bool Check(const std::string& how, std::size_t page, const PageValidators& held, std::int64_t& wireBytes,
               PageValidators* validators = nullptr)
    {
        std::string text;
        m_relay->TakeBytes();
        const DownloadResult result =
            DownloadPage(m_relay->Url("/" + how + "/" + std::to_string(page)), text, {.held = held});
        wireBytes = m_relay->TakeBytes();
        if (validators != nullptr)
            *validators = result.validators;
        if (result.failed)
            return false;
        return held.etag.empty() ? !result.unchanged && text == m_pages[page] : result.unchanged;
    }

private:
    std::vector<std::string> m_pages;
    std::vector<std::string> m_gzipped;
    httplib::Server m_server;
    std::thread m_thread;
    std::unique_ptr<CountingRelay> m_relay;
};

Site& TheSite()
{
    static Site site;
    return site;
}

void BM_Check(benchmark::State& state, const std::string& how, bool unchanged)
{
    InitHttpClient();
    Site& site = TheSite();
    const auto page = static_cast<std::size_t>(state.range(0));
    std::int64_t rawBytes = 0;
    PageValidators held;
    if (!site.Check("raw", page, {}, rawBytes, &held)) {
        state.SkipWithError("the whole page did not arrive");
        return;
    }
    if (!unchanged)
        held = {};
    std::int64_t total = 0;
    for (auto _ : state) {
        std::int64_t bytes = 0;
        if (!site.Check(how, page, held, bytes)) {
            state.SkipWithError("the check did not end as it should");
            return;
        }
        total += bytes;
    }
    const double perCheck = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["page_KB"] = static_cast<double>(site.Page(page).size()) / 1000.0;
    state.counters["wire_bytes"] = perCheck;
    state.counters["of_raw"] = perCheck / static_cast<double>(rawBytes);
}

BENCHMARK_CAPTURE(BM_Check, raw, std::string("raw"), false)->DenseRange(0, 2)->Iterations(20);
BENCHMARK_CAPTURE(BM_Check, gzip, std::string("gzip"), false)->DenseRange(0, 2)->Iterations(20);
BENCHMARK_CAPTURE(BM_Check, brotli, std::string("br"), false)->DenseRange(0, 2)->Iterations(20);
BENCHMARK_CAPTURE(BM_Check, unchanged, std::string("gzip"), true)->DenseRange(0, 2)->Iterations(20);

}  // namespace
