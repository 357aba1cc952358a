#include "framework/http_get_curl.h"

#include "framework/environment_proxy.h"
#include "framework/transfer_failure.h"

#include <QtGlobal>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <utility>

namespace {

// How long one wait for network activity may last before the abort check
// runs again; this bounds how long a shutdown waits on a silent server.
constexpr int kAbortPollMs = 50;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

struct Transfer {
    const HttpGetRequest& request;
    HttpGetResult& result;
    CURL* easy = nullptr;
    std::size_t received = 0;
    bool tooLarge = false;
    bool refused = false;
    bool aborted = false;

    bool AbortRequested()
    {
        if (!aborted && request.aborted && request.aborted())
            aborted = true;
        return aborted;
    }
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    if (bytes > transfer.request.maxBody - transfer.received) {
        // A short count makes libcurl end the transfer with an error.
        transfer.tooLarge = true;
        return 0;
    }
    transfer.received += bytes;
    if (!transfer.request.bodySink) {
        transfer.result.body.append(data, bytes);
        return bytes;
    }
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!transfer.request.bodySink(status, std::string_view(data, bytes))) {
        transfer.refused = true;
        return 0;
    }
    return bytes;
}

bool ListHeaders(const std::vector<std::string>& lines, HeaderList& list)
{
    for (const std::string& line : lines) {
        curl_slist* head = curl_slist_append(list.get(), line.c_str());
        if (head == nullptr)
            return false;
        // The first line starts the list; later ones return the same head.
        if (head != list.get())
            list.reset(head);
    }
    return true;
}

int CheckAbort(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(context)->AbortRequested() ? 1 : 0;
}

bool Configure(CURL* easy, curl_slist* headers, Transfer& transfer)
{
    const HttpGetRequest& request = transfer.request;
    const auto connectMs = static_cast<long>(request.timeouts.connect.count());
    const auto stalledSeconds = static_cast<long>(request.timeouts.stalled.count());
    const auto deadlineMs = static_cast<long>(request.timeouts.deadline.count());
    return curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, request.maxRedirects) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_USERAGENT, request.agent.c_str()) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stalledSeconds) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, deadlineMs) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CheckAbort) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK;
}

// Drives the one transfer on this thread. The multi interface is used only
// so that the wait for the network can be cut into short slices: libcurl's
// own blocking call may sleep about a second between abort checks.
CURLcode Run(CURLM* multi, CURL* easy, Transfer& transfer)
{
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode code = CURLE_OK;
    for (;;) {
        if (transfer.AbortRequested()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int queued = 0;
            CURLMsg* message = curl_multi_info_read(multi, &queued);
            code = message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kAbortPollMs, nullptr) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
    }
    curl_multi_remove_handle(multi, easy);
    return code;
}

// The value of the final response's header `name`; empty when it has none.
std::string ResponseHeader(CURL* easy, const char* name)
{
    curl_header* header = nullptr;
    if (curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK)
        return {};
    return header->value;
}

// A failure at a proxy names the proxy, which the user chose, rather than
// the site. The proxy is the one the environment gives for the address last
// tried, as libcurl read it.
void NameFailingProxy(CURL* easy, CURLcode code, HttpGetResult& result)
{
    const char* url = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || url == nullptr)
        return;
    std::string proxyHost = EnvironmentProxyHost(url);
    long connectStatus = 0;
    curl_off_t connectMicroseconds = 0;
    if (proxyHost.empty() || curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectStatus) != CURLE_OK
        || curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectMicroseconds) != CURLE_OK
        || !FailedAtProxy(code, connectMicroseconds > 0, connectStatus))
        return;
    result.proxyHost = std::move(proxyHost);
    if (connectStatus >= 300)
        result.reason = StatusFailureReason(connectStatus);
    else if (code == CURLE_COULDNT_RESOLVE_PROXY)
        result.reason = TransferFailureReason(CURLE_COULDNT_RESOLVE_HOST);
}

}  // namespace

void InitCurlHttpClient()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpGetResult CurlHttpGet(const HttpGetRequest& request)
{
    InitCurlHttpClient();
    HttpGetResult result;
    Transfer transfer{request, result};

    // A fresh handle for every call: no connection, cookie or address is
    // carried from one download to the next, and no handle crosses threads.
    // The header list outlives the handles that point to it.
    HeaderList headers;
    const bool headersListed = ListHeaders(request.headers, headers);
    EasyHandle easy(curl_easy_init());
    MultiHandle multi(curl_multi_init());
    transfer.easy = easy.get();
    if (!easy || !multi || !headersListed || !Configure(easy.get(), headers.get(), transfer)) {
        result.reason = QT_TRANSLATE_NOOP("FailureReason", "network error");
        return result;
    }

    const CURLcode code = Run(multi.get(), easy.get(), transfer);
    long status = 0;
    if (curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
        result.status = status;

    result.etag = ResponseHeader(easy.get(), "ETag");
    result.lastModified = ResponseHeader(easy.get(), "Last-Modified");

    if (transfer.tooLarge) {
        result.outcome = HttpOutcome::TooLarge;
        result.reason = QT_TRANSLATE_NOOP("FailureReason", "page too large");
    } else if (transfer.aborted) {
        result.outcome = HttpOutcome::Aborted;
        result.reason = QT_TRANSLATE_NOOP("FailureReason", "stopped");
    } else if (transfer.refused) {
        result.outcome = HttpOutcome::Failed;
        result.reason = QT_TRANSLATE_NOOP("FailureReason", "network error");
    } else if (code != CURLE_OK) {
        result.outcome = HttpOutcome::Failed;
        result.reason = TransferFailureReason(code);
        NameFailingProxy(easy.get(), code, result);
    } else {
        result.outcome = HttpOutcome::Complete;
        if (!result.Succeeded())
            result.reason = StatusFailureReason(result.status);
    }
    return result;
}
