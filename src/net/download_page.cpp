#include "net/download_page.h"

#include <utility>

DownloadResult DownloadPage(const std::string& url, std::string& page, const DownloadControl& control)
{
    HttpGetRequest request;
    request.url = url;
    request.agent = kPageAgentName;
    request.timeouts = control.timeouts;
    request.aborted = control.aborted;

    HttpGetResult result = HttpGet(request);
    const bool statusIsError = result.status != 0 && (result.status < 200 || result.status > 299);
    if (statusIsError)
        page.clear();
    else
        page = std::move(result.body);
    return {.failed = !result.Succeeded(), .reason = std::move(result.reason)};
}
