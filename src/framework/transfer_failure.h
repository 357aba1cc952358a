#pragma once

#include <curl/curl.h>

#include <string_view>

// Why a transfer that libcurl ended with `code` failed, in a few plain words
// a user can act on: "host not found", "connection refused", "timed out",
// "TLS error", or "network error" for whatever else went wrong.
std::string_view TransferFailureReason(CURLcode code);
