#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>

// Why a transfer that libcurl ended with `code` failed, in a few plain words
// a user can act on: "host not found", "connection refused", "timed out",
// "TLS error", or "network error" for whatever else went wrong.
std::string_view TransferFailureReason(CURLcode code);

// Why an answer with `status` is not the page asked for: "HTTP 503".
std::string StatusFailureReason(long status);
