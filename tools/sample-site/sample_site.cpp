// A local news site and maker site on loopback, for running, testing and
// demonstrating the program without reaching any outside server.

#include "command_line.h"
#include "site_routes.h"

#include <httplib.h>

#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <thread>

#ifndef TIDEWICK_SAMPLE_SITE_DEFAULT_PORT
#define TIDEWICK_SAMPLE_SITE_DEFAULT_PORT 8642
#endif
#ifndef TIDEWICK_SAMPLE_SITE_DEMO_INSTALLER
#define TIDEWICK_SAMPLE_SITE_DEMO_INSTALLER ""
#endif

namespace {

// The library's default also sets SO_REUSEPORT, which would let a second
// instance share a port that is already taken instead of failing.
void reuseAddressOnly(socket_t socket)
{
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

sigset_t stopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Returns when a stop signal arrives or the server has ended on its own.
void waitForStop(const sigset_t& signals, const std::atomic<bool>& serverEnded)
{
    const timespec pollInterval{0, 200'000'000};
    while (!serverEnded) {
        if (sigtimedwait(&signals, nullptr, &pollInterval) > 0) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    const int defaultPort = TIDEWICK_SAMPLE_SITE_DEFAULT_PORT;
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    const sample_site::CommandLine commandLine =
        sample_site::parseCommandLine(arguments, defaultPort, TIDEWICK_SAMPLE_SITE_DEMO_INSTALLER);
    if (commandLine.helpRequested) {
        std::cout << sample_site::usageText(defaultPort);
        return 0;
    }
    if (!commandLine.error.empty()) {
        std::cerr << "tidewick-sample-site: " << commandLine.error << "\n" << sample_site::usageText(defaultPort);
        return 2;
    }
    const sample_site::SiteOptions& options = commandLine.options;
    if (options.installer && !std::filesystem::is_regular_file(*options.installer)) {
        std::cerr << "tidewick-sample-site: --installer " << options.installer->string() << " is not a file\n";
        return 2;
    }

    // Blocked before any thread starts, so every thread inherits the mask and
    // the signals stay pending until waitForStop takes them.
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    server.set_address_family(AF_INET);
    server.set_socket_options(reuseAddressOnly);
    server.set_default_headers({{"Cache-Control", "no-store"}});
    // Stopping waits for idle keep-alive connections to time out.
    server.set_keep_alive_timeout(1);
    const int port = options.port == 0 ? server.bind_to_any_port(options.host)
                                       : (server.bind_to_port(options.host, options.port) ? options.port : -1);
    if (port < 0) {
        std::cerr << "tidewick-sample-site: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }

    const std::string siteRoot = "http://" + options.host + ":" + std::to_string(port);
    const sample_site::SiteRoutes routes(options, siteRoot);
    server.Get(".*", [&routes](const httplib::Request& request, httplib::Response& response) {
        routes.handle(request, response);
    });

    std::atomic<bool> serverEnded = false;
    std::thread listener([&server, &serverEnded] {
        server.listen_after_bind();
        serverEnded = true;
    });
    // The server ignores a stop request that comes before it runs.
    while (!server.is_running() && !serverEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::cout << "listening on " << siteRoot << "/" << std::endl;

    waitForStop(signals, serverEnded);
    server.stop();
    listener.join();
    return 0;
}
