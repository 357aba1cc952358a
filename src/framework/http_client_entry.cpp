#include "framework/http_client_entry.h"

#include "framework/http_get_curl.h"

// The only symbol the module exports; everything else in it is hidden.
extern "C" __attribute__((visibility("default"))) const HttpClientEntry* tidewick_http_client_entry_1()
{
    static constexpr HttpClientEntry entry{
        kHttpClientAbi, sizeof(HttpGetRequest), sizeof(HttpGetResult), &InitCurlHttpClient, &CurlHttpGet,
    };
    return &entry;
}
