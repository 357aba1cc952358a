/*
 * Accepts connections on a loopback port in a thread of its own, opens one to the server port for
 * each, and copies bytes between the two until an end closes or fails. The constructor binds and
 * listens before it starts the thread, so the port is known and connections can queue once it
 * returns. The thread shares the byte total and the stop flag with its owner, both atomic.
 */
#include "counting_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// send may take only part of the data, so the rest is sent again from where it stopped.
bool WriteAll(int socket, const char* data, std::size_t size)
{
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which by
        // default ends the whole process.
        const ssize_t written = ::send(socket, data, size, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

CountingRelay::CountingRelay(int serverPort) : m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel pick a free one; getsockname then reads back which.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback port for the relay");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Accept(); });
}

CountingRelay::~CountingRelay()
{
    // Set before the shutdown, so that the thread finds it when accept fails and leaves its loop.
    m_stopping = true;
    // Wakes the accept.
    ::shutdown(m_listener, SHUT_RDWR);
    // The listener is closed only after the join, while no thread can still be using its
    // descriptor.
    m_thread.join();
    ::close(m_listener);
}

std::string CountingRelay::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void CountingRelay::Accept()
{
    while (!m_stopping) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        Relay(client);
        ::close(client);
    }
}

void CountingRelay::Relay(int client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(m_serverPort);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (server >= 0)
            ::close(server);
        return;
    }
    std::array<pollfd, 2> ends{pollfd{client, POLLIN, 0}, pollfd{server, POLLIN, 0}};
    std::array<char, 64 * 1024> buffer{};
    // Either side closing ends the exchange: each check uses a connection
    // of its own.
    for (bool open = true; open && !m_stopping;) {
        // The 100 ms timeout lets an idle exchange notice m_stopping.
        if (::poll(ends.data(), ends.size(), 100) <= 0)
            continue;
        for (std::size_t from = 0; from < ends.size() && open; ++from) {
            // A hang-up or error also sets revents; recv then reports it and the exchange ends.
            if (ends[from].revents == 0)
                continue;
            const ssize_t got = ::recv(ends[from].fd, buffer.data(), buffer.size(), 0);
            if (got <= 0) {
                open = false;
                break;
            }
            m_bytes += got;
            open = WriteAll(ends[1 - from].fd, buffer.data(), static_cast<std::size_t>(got));
        }
    }
    ::close(server);
}
