/*
 * Runs an HTTP server on its own thread and counts the requests for "/". With a page, the handler
 * answers at once; without one, it sleeps on m_changed until the destructor sets m_closing.
 * m_mutex guards both the count and that flag, and the one condition variable wakes hanging
 * handlers and WaitForFrontPageRequests alike.
 */
#include "front_page_server.h"

#include <sys/socket.h>

#include <stdexcept>

FrontPageServer::FrontPageServer(int port, std::optional<std::string> page)
{
    // Fail rather than share a port another server holds.
    m_server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Stopping waits for idle keep-alive connections to time out.
    m_server.set_keep_alive_timeout(1);
    m_server.Get("/", [this, page = std::move(page)](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(m_mutex);
        ++m_frontPageRequests;
        m_changed.notify_all();
        if (page) {
            response.set_content(*page, "text/html; charset=utf-8");
            return;
        }
        m_changed.wait(lock, [this] { return m_closing; });
        response.status = 503;
    });
    if (!m_server.bind_to_port("127.0.0.1", port))
        throw std::runtime_error("port " + std::to_string(port) + " on 127.0.0.1 is taken");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() does nothing until the accept loop runs.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FrontPageServer::~FrontPageServer()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    // Handlers still waiting must be woken before the join, because the listening thread ends only
    // after its workers have finished.
    m_changed.notify_all();
    m_server.stop();
    m_thread.join();
}

bool FrontPageServer::WaitForFrontPageRequests(int count, Seconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_frontPageRequests >= count; });
}
