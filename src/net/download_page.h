#pragma once

#include "framework/http_get.h"

#include <string>

// The agent name every page request carries.
inline constexpr char kPageAgentName[] = "Microsoft Internet Explorer";

// What a server names one version of a page by, so that a later request
// can ask for the page only if it has changed since.
struct PageValidators {
    std::string etag;
    std::string lastModified;
};

// How a caller bounds a download: when to give up on a slow server and
// when to stop because the program is shutting down.
struct DownloadControl {
    AbortCheck aborted{};
    HttpTimeouts timeouts{};
    // The validators of the copy the caller holds; with either one, the
    // server may answer that this copy is still the page.
    PageValidators held{};
};

// What became of one download.
struct DownloadResult {
    bool failed = false;
    // The server answered that the held copy is still the page (304).
    bool unchanged = false;
    // Why it failed, in a few plain words for the user ("timed out",
    // "HTTP 503"); empty when it succeeded.
    std::string reason{};
    // The host of the proxy it failed at; empty when it failed at the site.
    std::string proxyHost{};
    // The validators of the page received; empty unless it succeeded with a
    // page.
    PageValidators validators{};
};

// Fetches one page with a GET. `page` is replaced: on success it holds the
// whole body, every byte as the server meant it (decoded when it came
// compressed). A final status other than 2xx is a failure and leaves `page`
// empty, so an error page is never taken for the page itself, except a 304
// answering the held validators: that is a success with the page
// unchanged, `page` left empty. A 204, a 206 and an empty body fail the
// same way ("HTTP 204", "HTTP 206", "empty page"): only a real page is one.
// A broken, stalled or aborted transfer, or a body over the size cap, is a
// failure that keeps the bytes read before it.
DownloadResult DownloadPage(const std::string& url, std::string& page, const DownloadControl& control = {});
