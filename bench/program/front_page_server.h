#pragma once

#include "child_process.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// The news site's place on loopback for the figures the sample site cannot
// give: a front page of the harness's own, or a front page that never
// comes. Every other address, the maker's page too, answers 404 at once.
class FrontPageServer {
public:
    // Serves `page` as the front page, or, without one, takes each request
    // for it and never answers until the object goes.
    FrontPageServer(int port, std::optional<std::string> page);
    ~FrontPageServer();
    FrontPageServer(const FrontPageServer&) = delete;
    FrontPageServer& operator=(const FrontPageServer&) = delete;

    // True once `count` requests for the front page have come in (a
    // hanging one counts when it starts to hang), within `limit`.
    bool WaitForFrontPageRequests(int count, Seconds limit);

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_frontPageRequests = 0;
    bool m_closing = false;
};
