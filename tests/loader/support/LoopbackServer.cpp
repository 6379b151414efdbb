#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <cstdlib>
#include <fstream>
#include <sys/socket.h>
#include <unistd.h>

namespace lobex::test {

namespace {

// The file server that can hold its answers (see the header).
constexpr const char* holdingServer = R"(
import http.server, os, ssl, sys, time
port, folder, control = int(sys.argv[1]), sys.argv[2], sys.argv[3]
certificate = sys.argv[4] if len(sys.argv) > 4 else ''

def wait_while(path):
    deadline = time.monotonic() + 110
    while os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.02)

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.0'
    def log_message(self, *arguments):
        pass
    def do_GET(self):
        name = os.path.basename(self.path)
        with open(os.path.join(control, 'requests.log'), 'a') as log:
            log.write(self.path + '\n')
        redirect = os.path.join(control, 'redirect-' + name)
        if os.path.exists(redirect):
            with open(redirect) as f:
                target = f.read().strip()
            self.send_response(302)
            self.send_header('Location', target + self.path)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        path = os.path.join(folder, self.path.lstrip('/'))
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, 'rb') as f:
            data = f.read()
        hold = os.path.join(control, 'hold-' + name)
        at = None
        if os.path.exists(hold):
            with open(hold) as f:
                at = int(f.read().strip() or '0')
        try:
            if at is not None and at < 0:
                print('holding ' + self.path, flush=True)
                wait_while(hold)
            self.send_response(200)
            if not os.path.exists(os.path.join(control, 'unsized-' + name)):
                self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            if at is not None and at >= 0:
                self.wfile.write(data[:at])
                self.wfile.flush()
                print('holding ' + self.path, flush=True)
                wait_while(hold)
                data = data[at:]
            self.wfile.write(data)
        except OSError:
            pass

server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
if certificate:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print('Serving HTTP on 127.0.0.1 port %d (holding)' % server.server_address[1], flush=True)
server.serve_forever()
)";

}

LoopbackServer::LoopbackServer(const std::filesystem::path& folder, int port, const std::filesystem::path& control,
                               const std::filesystem::path& certificate)
{
    ChildOptions options;
    options.captureOutput = true;
    options.quiet = true;
    std::vector<std::string> arguments{LOADER_TEST_TIMEOUT, "120", LOADER_TEST_PYTHON, "-u"};
    if (control.empty()) {
        arguments.insert(arguments.end(), {"-m", "http.server", std::to_string(port), "--bind", "127.0.0.1",
                                           "--directory", folder.string()});
    } else {
        arguments.insert(arguments.end(), {"-c", holdingServer, std::to_string(port), folder.string(), control.string()});
        if (!certificate.empty()) {
            arguments.push_back(certificate.string());
        }
    }
    tls = !certificate.empty();
    server = std::make_unique<ChildProcess>(arguments, options);
    // The server announces "Serving HTTP on 127.0.0.1 port <n> (...) ...".
    const std::string announcement = "Serving HTTP on 127.0.0.1 port ";
    const auto line = server->readLine(std::chrono::seconds(15));
    if (line && line->starts_with(announcement)) {
        listeningPort = std::atoi(line->c_str() + announcement.size());
    }
}

std::optional<std::string> LoopbackServer::announcement(std::chrono::milliseconds wait)
{
    return server->readLine(wait);
}

std::string LoopbackServer::address(const std::string& path) const
{
    return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(listeningPort) + path;
}

std::vector<std::string> LoopbackServer::requests(const std::filesystem::path& control)
{
    std::vector<std::string> paths;
    std::ifstream log(control / "requests.log");
    for (std::string line; std::getline(log, line);) {
        paths.push_back(line);
    }
    return paths;
}

bool makeSelfSignedCertificate(const std::filesystem::path& file)
{
    const std::vector<std::string> arguments{LOADER_TEST_OPENSSL, "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                             "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                             "subjectAltName=IP:127.0.0.1", "-keyout", file.string(), "-out",
                                             file.string() + ".crt"};
    ChildOptions quiet;
    quiet.quiet = true;
    if (runProgram(arguments, std::chrono::seconds(60), quiet) != 0) {
        return false;
    }
    std::ofstream out(file, std::ios::app);
    std::ifstream certificate(file.string() + ".crt");
    out << certificate.rdbuf();
    return static_cast<bool>(out);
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
