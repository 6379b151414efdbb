#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace lobex::loader::test {

LoopbackServer::LoopbackServer(const std::filesystem::path& folder, int port)
{
    ChildOptions options;
    options.captureOutput = true;
    options.quiet = true;
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{LOADER_TEST_TIMEOUT, "120", LOADER_TEST_PYTHON, "-u", "-m", "http.server",
                                 std::to_string(port), "--bind", "127.0.0.1", "--directory", folder.string()},
        options);
    // The server announces "Serving HTTP on 127.0.0.1 port <n> (...) ...".
    const std::string announcement = "Serving HTTP on 127.0.0.1 port ";
    const auto line = server->readLine(std::chrono::seconds(15));
    if (line && line->starts_with(announcement)) {
        listeningPort = std::atoi(line->c_str() + announcement.size());
    }
}

std::string LoopbackServer::address(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(listeningPort) + path;
}

int unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}
