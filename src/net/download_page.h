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

// Fetches one page with a GET and returns true when the download failed.
// `page` is replaced: on success it holds the whole body, every byte as
// received. A final status other than 2xx is a failure and leaves `page`
// empty, so an error page is never taken for the page itself; a broken,
// stalled or aborted transfer, or a body over the size cap, is a failure
// that keeps the bytes read before it.
bool DownloadPage(const std::string& url, std::string& page, const DownloadControl& control = {});
