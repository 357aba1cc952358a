// A news site for end-to-end runs: each request for the front page gets the
// next page of a fixed sequence (each page served a given number of times,
// the last one for ever), and every request is logged with its time, its
// path and its headers, so a test can check what the program asked for.
//
//   page_sequence_server PORT REPEAT LOG PAGE...

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double SecondsSinceEpoch()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 5) {
        std::cerr << "usage: page_sequence_server PORT REPEAT LOG PAGE...\n";
        return 2;
    }
    const int port = std::stoi(argv[1]);
    const int repeat = std::stoi(argv[2]);
    std::ofstream log(argv[3], std::ios::app);
    std::vector<std::string> pages;
    for (int i = 4; i < argc; ++i) {
        pages.push_back(ReadFile(argv[i]));
    }

    std::mutex mutex;
    std::size_t served = 0;
    httplib::Server server;
    // Fail instead of sharing a port that is already taken.
    server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Logged on arrival, so requests made one after the other are logged in
    // that order even when their answers overtake each other.
    server.set_pre_routing_handler([&](const httplib::Request& request, httplib::Response&) {
        const std::lock_guard lock(mutex);
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", SecondsSinceEpoch());
        log << time << ' ' << request.method << ' ' << request.path;
        for (const auto& [name, value] : request.headers) {
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
                log << " [" << name << ": " << value << ']';
            }
        }
        log << std::endl;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        const std::size_t index = std::min(served / static_cast<std::size_t>(repeat), pages.size() - 1);
        ++served;
        response.set_content(pages[index], "text/html");
    });
    if (!server.bind_to_port("127.0.0.1", port)) {
        std::cerr << "page_sequence_server: port " << port << " is taken\n";
        return 1;
    }
    std::cout << "listening" << std::endl;
    server.listen_after_bind();
    return 0;
}
