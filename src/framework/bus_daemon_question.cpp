/*
 * Finds the socket a D-Bus address names and tests, without blocking, whether something replies on
 * it. Ask opens the socket and sends the start of an authentication; a reply, a socket error or
 * the timer, whichever comes first, ends the question through Finish. Every question has a number
 * that the socket's handlers carry along, so a late event of an earlier one is ignored. All of
 * this needs a running event loop.
 */
#include "framework/bus_daemon_question.h"

#include <QLocalSocket>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// libdbus's own default.
constexpr char kWellKnownSystemBus[] = "unix:path=/var/run/dbus/system_bus_socket";

// The first byte a client sends carries its credentials; then the command
// that asks which mechanisms the daemon offers, which it answers with one
// line.
constexpr char kBeginAuthentication[] = "\0AUTH\r\n";

// Returns -1 for anything but a hexadecimal digit, which the caller takes as a broken escape.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A value of an address with its %XX escapes undone; empty when an escape
// is broken.
std::optional<std::string> Unescaped(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            text += value[i];
            continue;
        }
        // Both digits must still lie inside the value: in "a%2" the index is 1 and the size 3, so
        // the escape is cut short.
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = HexDigit(value[i + 1]);
        const int low = HexDigit(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For %2f this is 2 * 16 + 15 = 47, the slash.
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text;
}

// Returns the first path or abstract key and skips others, such as guid:
// unix:path=/run/bus,guid=ab gives /run/bus. A broken or empty name rejects this entry as a whole,
// and the caller moves on to the next.
std::optional<BusSocket> SocketOfEntry(std::string_view entry)
{
    constexpr std::string_view kUnix = "unix:";
    if (!entry.starts_with(kUnix))
        return std::nullopt;
    entry.remove_prefix(kUnix.size());
    while (!entry.empty()) {
        const std::size_t comma = entry.find(',');
        const std::string_view pair = entry.substr(0, comma);
        entry.remove_prefix(comma == std::string_view::npos ? entry.size() : comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = pair.substr(0, equals);
        if (key != "path" && key != "abstract")
            continue;
        const std::optional<std::string> name = Unescaped(pair.substr(equals + 1));
        if (!name || name->empty())
            return std::nullopt;
        return BusSocket{*name, key == "abstract"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<BusSocket> SocketOfBusAddress(const std::string& address)
{
    std::string_view entries = address;
    while (!entries.empty()) {
        const std::size_t semicolon = entries.find(';');
        // An entry of another transport is no failure: tcp:host=a;unix:path=/x yields /x.
        if (auto socket = SocketOfEntry(entries.substr(0, semicolon)))
            return socket;
        entries.remove_prefix(semicolon == std::string_view::npos ? entries.size() : semicolon + 1);
    }
    return std::nullopt;
}

std::string SystemBusAddress()
{
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address && *address ? address : kWellKnownSystemBus;
}

BusDaemonQuestion::BusDaemonQuestion()
{
    m_patience.setSingleShot(true);
    // The timer carries no number of its own but ends whichever question is open. That holds
    // because Finish stops it before another question can begin.
    QObject::connect(&m_patience, &QTimer::timeout, &m_context, [this] { Finish(m_question, Answer::Silent); });
}

// Defined here, where QLocalSocket is a complete type, as the unique_ptr needs. Members go in
// reverse order, so m_context goes first and cuts the connections before the socket closes. A
// question still open ends without its callback.
BusDaemonQuestion::~BusDaemonQuestion() = default;

void BusDaemonQuestion::Ask(const std::string& address, std::chrono::milliseconds patience, Answered answered)
{
    // Drops the open question without calling its callback; this must come before m_answered is
    // replaced.
    Finish(m_question, std::nullopt);
    m_answered = std::move(answered);
    const int question = ++m_question;
    const std::optional<BusSocket> socket = SocketOfBusAddress(address);
    if (!socket) {
        // Queued, so that the callback does not run inside Ask. If another Ask comes first, the
        // number no longer matches and this answer is lost.
        QMetaObject::invokeMethod(
            &m_context, [this, question] { Finish(question, Answer::Absent); }, Qt::QueuedConnection);
        return;
    }
    // Made anew for each question.
    m_socket = std::make_unique<QLocalSocket>();
    QLocalSocket* local = m_socket.get();
    if (socket->abstract)
        local->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    // The size is passed because the data starts with a zero byte, where a string function would
    // stop; the 1 taken off is the literal's own terminator, which leaves 7 bytes.
    QObject::connect(local, &QLocalSocket::connected, &m_context,
                     [local] { local->write(kBeginAuthentication, sizeof kBeginAuthentication - 1); });
    // Any bytes will do; the reply is not read or parsed.
    QObject::connect(local, &QLocalSocket::readyRead, &m_context,
                     [this, question] { Finish(question, Answer::Answers); });
    // Refused, missing, or closed before a reply: no daemon answers there.
    QObject::connect(
        local, &QLocalSocket::errorOccurred, &m_context, [this, question] { Finish(question, Answer::Absent); },
        Qt::QueuedConnection);
    // Started before connecting, so the limit covers the connection as well as the reply.
    m_patience.start(patience);
    local->connectToServer(QString::fromStdString(socket->name));
}

void BusDaemonQuestion::Finish(int question, std::optional<Answer> answer)
{
    // An empty m_answered means that no question is open, so the first ending wins and later ones
    // do nothing.
    if (question != m_question || !m_answered)
        return;
    m_patience.stop();
    if (m_socket) {
        // Disconnected before the abort, so that signals it raises cannot lead back in here.
        QObject::disconnect(m_socket.get(), nullptr, &m_context, nullptr);
        m_socket->abort();
        // Its own signal may be what ends the question: it goes from the
        // event loop.
        m_socket.release()->deleteLater();
    }
    // Taken out before the call, so the callback may itself call Ask without its new question
    // being cleared afterwards.
    Answered answered = std::exchange(m_answered, nullptr);
    if (answer)
        answered(*answer);
}
