#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLocalSocket;

// The socket of a D-Bus address: a path, or a name in the abstract
// namespace.
struct BusSocket {
    std::string name;
    bool abstract = false;
    bool operator==(const BusSocket&) const = default;
};

// The socket of the first entry of a D-Bus server address ("unix:path=…"
// or "unix:abstract=…", its values %-escaped, entries separated by ';') that
// names one; empty when none does (another transport, or no address).
std::optional<BusSocket> SocketOfBusAddress(const std::string& address);

// The system bus's address, as libdbus finds it: DBUS_SYSTEM_BUS_ADDRESS, or
// the well-known socket when that is unset or empty.
std::string SystemBusAddress();

// Whether the D-Bus daemon at an address answers, asked without waiting on
// it. Connecting to a bus through Qt or libdbus blocks until the daemon has
// answered its authentication, for ever when the daemon is stopped, and
// holds up Qt's other buses meanwhile; this opens the daemon's socket
// itself and only begins that authentication, which any daemon answers at
// once.
class BusDaemonQuestion {
public:
    enum class Answer {
        // It replied: a connection through Qt will not hang.
        Answers,
        // It took the connection and stayed silent.
        Silent,
        // No daemon is there: no socket in the address, or nothing takes a
        // connection on it.
        Absent,
    };
    using Answered = std::function<void(Answer)>;

    BusDaemonQuestion();
    ~BusDaemonQuestion();
    BusDaemonQuestion(const BusDaemonQuestion&) = delete;
    BusDaemonQuestion& operator=(const BusDaemonQuestion&) = delete;

    // Calls `answered` once, from the event loop, within `patience`. A
    // question still open is dropped.
    void Ask(const std::string& address, std::chrono::milliseconds patience, Answered answered);

private:
    // Ends question number `question`, if it is the open one, with `answer`,
    // or without one.
    void Finish(int question, std::optional<Answer> answer);

    Answered m_answered;
    int m_question = 0;
    std::unique_ptr<QLocalSocket> m_socket;
    QTimer m_patience;
    // Ends the queued answers with the question.
    QObject m_context;
};
