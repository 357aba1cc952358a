#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A TCP relay on 127.0.0.1 in front of another loopback port that counts
// every byte passing either way: what client and server put on the wire,
// headers and all. One connection at a time.
class CountingRelay {
public:
    explicit CountingRelay(int serverPort);
    ~CountingRelay();
    CountingRelay(const CountingRelay&) = delete;
    CountingRelay& operator=(const CountingRelay&) = delete;

    // "http://127.0.0.1:<relay's port>" followed by `path`.
    std::string Url(const std::string& path) const;
    // The bytes relayed since the last call. A byte is counted before it is
    // passed on, so once a response has arrived, all of it has been counted.
    std::int64_t TakeBytes() { return m_bytes.exchange(0); }

private:
    void Accept();
    void Relay(int client);

    int m_listener = -1;
    int m_port = 0;
    int m_serverPort;
    std::atomic<std::int64_t> m_bytes{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
