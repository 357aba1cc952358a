#include "net/download_page.h"

#include <QtGlobal>

#include <utility>
#include <vector>

namespace {

constexpr long kNotModified = 304;
constexpr long kNoContent = 204;
constexpr long kPartialContent = 206;

// A success that brings no page: nothing at all, or a part of one that was
// never asked for. Taken for the page, either would make every link look
// gone.
bool BringsNoPage(long status)
{
    return status == kNoContent || status == kPartialContent;
}

// With neither validator held the list stays empty, and DownloadPage then treats a 304 like any
// other error status.
std::vector<std::string> ConditionalHeaders(const PageValidators& held)
{
    std::vector<std::string> headers;
    if (!held.etag.empty())
        headers.push_back("If-None-Match: " + held.etag);
    if (!held.lastModified.empty())
        headers.push_back("If-Modified-Since: " + held.lastModified);
    return headers;
}

}  // namespace

DownloadResult DownloadPage(const std::string& url, std::string& page, const DownloadControl& control)
{
    HttpGetRequest request;
    request.url = url;
    request.agent = kPageAgentName;
    request.headers = ConditionalHeaders(control.held);
    request.timeouts = control.timeouts;
    request.aborted = control.aborted;

    HttpGetResult result = HttpGet(request);
    // Only an answer to validators sent means "unchanged"; unasked, a 304
    // is as wrong as any other status.
    if (result.outcome == HttpOutcome::Complete && result.status == kNotModified && !request.headers.empty()) {
        page.clear();
        return {.unchanged = true};
    }
    const bool statusIsError =
        result.status != 0 && (result.status < 200 || result.status > 299 || BringsNoPage(result.status));
    if (statusIsError)
        page.clear();
    else
        page = std::move(result.body);
    if (!result.Succeeded())
        return {.failed = true, .reason = std::move(result.reason), .proxyHost = std::move(result.proxyHost)};
    if (BringsNoPage(result.status))
        return {.failed = true, .reason = StatusFailureReason(result.status)};
    if (page.empty())
        return {.failed = true, .reason = QT_TRANSLATE_NOOP("FailureReason", "empty page")};
    return {.validators = {.etag = std::move(result.etag), .lastModified = std::move(result.lastModified)}};
}
