#pragma once

#include "framework/http_get.h"

#include <string>

// The agent name every page request carries.
inline constexpr char kPageAgentName[] = "Microsoft Internet Explorer";

// How a caller bounds a download: when to give up on a slow server and
// when to stop because the program is shutting down.
struct DownloadControl {
    AbortCheck aborted{};
    HttpTimeouts timeouts{};
};

// What became of one download.
struct DownloadResult {
    bool failed = false;
    // Why it failed, in a few plain words for the user ("timed out",
    // "HTTP 503"); empty when it succeeded.
    std::string reason;
};

// Fetches one page with a GET. `page` is replaced: on success it holds the
// whole body, every byte as received. A final status other than 2xx is a
// failure and leaves `page` empty, so an error page is never taken for the
// page itself; a broken, stalled or aborted transfer, or a body over the
// size cap, is a failure that keeps the bytes read before it.
DownloadResult DownloadPage(const std::string& url, std::string& page, const DownloadControl& control = {});
