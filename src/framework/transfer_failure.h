#pragma once

#include <curl/curl.h>

#include <string_view>

// Why a transfer that libcurl ended with `code` failed, in a few plain words
// a user can act on: "host not found", "connection refused", "timed out",
// "TLS error", or "network error" for whatever else went wrong.
std::string_view TransferFailureReason(CURLcode code);

// Whether a transfer through a proxy that libcurl ended with `code` failed
// at the proxy rather than at the site: the proxy's name was not found, no
// connection to it was made, it ended the connection before a tunnel to
// the site stood, or it answered the tunnel's request with
// `connectStatus` 300 or above (0 when it gave no such answer).
// `connected` says whether any connection was made.
bool FailedAtProxy(CURLcode code, bool connected, long connectStatus);
