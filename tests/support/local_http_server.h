#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One request as the server received it.
struct SeenRequest {
    std::string path;
    httplib::Headers headers;
};

// An HTTP server on 127.0.0.1 with a port chosen at run time, serving on
// threads of its own for as long as the object lives. The routes are set up
// before it starts listening.
class LocalHttpServer {
public:
    explicit LocalHttpServer(const std::function<void(httplib::Server&)>& routes);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "/") const;
    // Every request so far, in the order they arrived.
    std::vector<SeenRequest> Requests() const;

private:
    httplib::Server m_server;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<SeenRequest> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 held by a socket that never answers, for as long as
// the object lives: a refusing port turns every connection away; a silent
// one lets connections open and never answers a request; a closing one
// takes each connection and closes it at once.
class DeadPort {
public:
    enum class Kind { Refusing, Silent, Closing };

    explicit DeadPort(Kind kind);
    ~DeadPort();
    DeadPort(const DeadPort&) = delete;
    DeadPort& operator=(const DeadPort&) = delete;

    std::string Url(const std::string& path = "/") const;

private:
    int m_socket = -1;
    int m_port = 0;
    std::thread m_closer;
};
