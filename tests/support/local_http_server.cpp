/*
 * Gives tests loopback addresses to connect to: a working HTTP server that logs its requests, and
 * ports that fail in a chosen way. Both let the system pick a free port, so tests can run side by
 * side. Each constructor has its port ready before it returns, and each destructor ends and joins
 * the thread it started.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

std::string LoopbackUrl(int port, const std::string& path)
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace

LocalHttpServer::LocalHttpServer(const std::function<void(httplib::Server&)>& routes)
{
    // Runs on the server's threads, hence the lock. Returning Unhandled passes the request on to
    // the routes, so those without a matching route are logged too.
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({request.path, request.headers});
        return httplib::Server::HandlerResponse::Unhandled;
    });
    routes(m_server);
    // Binding before the thread starts makes the port known here and lets a failure be thrown to
    // the test.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("no loopback port for the test server");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() does nothing until the accept loop runs.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer()
{
    m_server.stop();
    m_thread.join();
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return LoopbackUrl(m_port, path);
}

// Returns a copy made under the lock, since requests may still be arriving.
std::vector<SeenRequest> LocalHttpServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

DeadPort::DeadPort(Kind kind)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system for a free one; getsockname reads back which it
    // chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A bound socket that does not listen refuses connections. One that listens without accepting
    // lets the system complete them, up to its queue, with nobody to answer.
    const bool ready = m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                       && (kind == Kind::Refusing || ::listen(m_socket, 8) == 0)
                       && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (!ready) {
        if (m_socket >= 0)
            ::close(m_socket);
        throw std::runtime_error("no loopback port for the dead port");
    }
    m_port = ntohs(address.sin_port);
    if (kind == Kind::Closing) {
        // Loops until accept fails, which the destructor's shutdown brings about.
        m_closer = std::thread([socket = m_socket] {
            for (int connection; (connection = ::accept(socket, nullptr, nullptr)) >= 0;)
                ::close(connection);
        });
    }
}

DeadPort::~DeadPort()
{
    // Ends the closing port's accept.
    ::shutdown(m_socket, SHUT_RDWR);
    // The thread is joined before the socket is closed, so it cannot call accept on a descriptor
    // number that has been given to something else.
    if (m_closer.joinable())
        m_closer.join();
    ::close(m_socket);
}

std::string DeadPort::Url(const std::string& path) const
{
    return LoopbackUrl(m_port, path);
}
