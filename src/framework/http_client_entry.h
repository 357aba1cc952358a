#pragma once

#include "framework/http_get.h"

#include <cstddef>

// What the HTTP client module hands the program: its two functions and the
// layout they were built with. Raise the number whenever http_get.h's types
// or this record change, so that a module of another build is refused
// rather than called with the wrong layout.
inline constexpr int kHttpClientAbi = 1;

struct HttpClientEntry {
    int abi;
    std::size_t requestSize;
    std::size_t resultSize;
    void (*init)();
    HttpGetResult (*get)(const HttpGetRequest& request);
};

// The module's one exported symbol, named with the number above.
inline constexpr char kHttpClientEntryName[] = "tidewick_http_client_entry_1";
extern "C" const HttpClientEntry* tidewick_http_client_entry_1();
