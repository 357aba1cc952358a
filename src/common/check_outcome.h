#pragma once

#include "framework/message.h"

#include <cstdint>
#include <string>

enum class CheckState { Started, Succeeded, Failed };

// What the background worker tells the window about one check of the front
// page (msg::CheckStatus): once as it starts, once with how it ended.
class CheckOutcome : public Payload {
public:
    CheckState state = CheckState::Started;
    // When the check started, or when it ended; seconds since 1970.
    std::int64_t time = 0;
    // Why the page could not be fetched ("timed out", "HTTP 503"); failed
    // checks only.
    std::string reason;
    // The host of the proxy a failed check could not get past; empty when
    // it failed at the site.
    std::string proxyHost;
    // The host of the front page, as the user knows the site.
    std::string host;
};
