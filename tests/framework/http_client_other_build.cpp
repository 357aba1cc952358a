// A module that gives the HTTP client's entry under its name, but with the
// layout of a build whose request record is larger: the program must refuse
// it rather than call it.
#include "framework/http_client_entry.h"

namespace {

void Init()
{
}

HttpGetResult Get(const HttpGetRequest&)
{
    return {};
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const HttpClientEntry* tidewick_http_client_entry_1()
{
    static constexpr HttpClientEntry entry{kHttpClientAbi, sizeof(HttpGetRequest) + 8, sizeof(HttpGetResult), &Init,
                                           &Get};
    return &entry;
}
