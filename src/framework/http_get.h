#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Loads the HTTP client module (framework/http_client_module.h) and sets up
// its library once for the whole process, from any thread; later calls do
// nothing. HttpGet calls it itself.
void InitHttpClient();

// Polled while a transfer runs; true ends it at once as a failure.
using AbortCheck = std::function<bool()>;

struct HttpTimeouts {
    std::chrono::milliseconds connect{15000};
    // A transfer that moves less than one byte a second for this long has
    // stalled.
    std::chrono::seconds stalled{30};
    // The longest the whole request may take, redirects included, however
    // steadily its bytes come; zero sets no such limit.
    std::chrono::milliseconds deadline{0};
};

inline constexpr std::size_t kMaxHttpBody = 16 * 1024 * 1024;

// Takes the body of the final response piece by piece as it arrives, with
// that response's status; false ends the transfer as a failure.
using BodySink = std::function<bool(long status, std::string_view bytes)>;

struct HttpGetRequest {
    std::string url;
    std::string agent;
    // Further request header lines, "Name: value", sent on every redirect.
    std::vector<std::string> headers{};
    HttpTimeouts timeouts{};
    std::size_t maxBody = kMaxHttpBody;
    long maxRedirects = 10;
    AbortCheck aborted{};
    // When set, the body goes here instead of into the result.
    BodySink bodySink{};
};

enum class HttpOutcome {
    Complete,  // the body was read to its real end (a 304 has none)
    Failed,    // no connection, a broken or stalled transfer, a bad address, the sink refused
    Aborted,   // the abort check said so
    TooLarge,  // the body passed the request's cap
};

struct HttpGetResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    // The final status after redirects; 0 when none arrived.
    long status = 0;
    // Every byte of the final response's body, decoded when it came
    // compressed, up to the cap; empty when the request had a body sink.
    std::string body;
    // The final response's ETag and Last-Modified lines as sent; empty when
    // it had none.
    std::string etag;
    std::string lastModified;
    // Why the request failed, in a few plain words for the user: "host not
    // found", "connection refused", "timed out", "TLS error", "HTTP 503"
    // (a final status other than 2xx), "page too large" (over the cap) or
    // the like; empty when it succeeded.
    std::string reason;
    // The host of the proxy the request failed at; empty when it failed at
    // the site, succeeded, or went through no proxy.
    std::string proxyHost;

    bool Succeeded() const { return outcome == HttpOutcome::Complete && status >= 200 && status <= 299; }
};

// Why an answer with `status` is not the page asked for: "HTTP 503".
inline std::string StatusFailureReason(long status)
{
    return "HTTP " + std::to_string(status);
}

// A GET of one http or https address on the calling thread, with a fresh
// connection and nothing cached or kept between calls. Redirects are
// followed, to http and https only. No request headers are added beyond
// the agent name, the request's own lines and what every request carries
// (Host, Accept unless the request sets it, and Accept-Encoding naming
// every compression the client library can decode). A compressed body is
// decoded as it arrives: the sink, the result and the size cap all see the
// decoded bytes, so a small compressed body cannot swell past the cap.
// Without a usable HTTP client module every request fails at once, with the
// reason why.
HttpGetResult HttpGet(const HttpGetRequest& request);
