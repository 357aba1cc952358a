/*
 * The handler's byte makes the notifier run Drain from the event loop, so the callback runs
 * outside signal context and may do ordinary work. The pipe belongs to the process and outlives
 * each object.
 */
#include "framework/termination_signals.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler may only do async-signal-safe work: it writes one byte to a
// pipe that the main thread watches.
int g_signalPipe[2] = {-1, -1};
constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int)
{
    // write may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : m_onSignal(std::move(onSignal))
{
    // Non-blocking ends keep the handler from hanging on a full pipe and let Drain's loop stop at
    // an empty one.
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::Drain);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
}

void TerminationSignals::Drain()
{
    char buffer[64];
    // Bytes from several signals are emptied together, so three pending ones give a single call.
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    m_onSignal();
}
