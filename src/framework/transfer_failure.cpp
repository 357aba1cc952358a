#include "framework/transfer_failure.h"

#include <QtGlobal>

// Marked for translation, and looked up where they are shown.
std::string_view TransferFailureReason(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QT_TRANSLATE_NOOP("FailureReason", "host not found");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QT_TRANSLATE_NOOP("FailureReason", "proxy not found");
    case CURLE_COULDNT_CONNECT:
        return QT_TRANSLATE_NOOP("FailureReason", "connection refused");
    // The connect time-out, a stalled transfer, a request past its deadline
    // and every other limit on time end with the same code.
    case CURLE_OPERATION_TIMEDOUT:
        return QT_TRANSLATE_NOOP("FailureReason", "timed out");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return QT_TRANSLATE_NOOP("FailureReason", "TLS error");
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QT_TRANSLATE_NOOP("FailureReason", "connection lost");
    case CURLE_TOO_MANY_REDIRECTS:
        return QT_TRANSLATE_NOOP("FailureReason", "too many redirects");
    default:
        return QT_TRANSLATE_NOOP("FailureReason", "network error");
    }
}

bool FailedAtProxy(CURLcode code, bool connected, long connectStatus)
{
    if (connectStatus >= 300)
        return true;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    // Through a proxy, the only connection made is the one to it.
    case CURLE_COULDNT_CONNECT:
        return true;
    case CURLE_OPERATION_TIMEDOUT:
        return !connected;
    // Before a tunnel, the other end is the proxy itself.
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return connectStatus == 0;
    default:
        return false;
    }
}
