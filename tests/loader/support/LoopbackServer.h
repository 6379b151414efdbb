#pragma once
// Python's plain file server on 127.0.0.1, serving one folder, for the
// download tests. It stops by itself after two minutes at the latest and is
// killed when the object goes.
//
// Given a control folder, the server can hold an answer: while the file
// "hold-<name>" exists there, a request for a file called <name> stops after
// as many body bytes as that file says ("-1": before the headers), announces
// "holding <path>" on its output and goes on once the hold file is removed.
// A file "unsized-<name>" makes it send <name> without its length. A file
// "redirect-<name>" holding an address makes it answer a request for <name>
// with a redirect to that address followed by the request's path. It notes
// the path of every request in "requests.log" there. Given a certificate
// file (key and certificate in PEM), it speaks HTTPS.

#include "ChildProcess.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lobex::test {

class LoopbackServer {
public:
    // Port 0 takes a free port.
    LoopbackServer(const std::filesystem::path& folder, int port = 0, const std::filesystem::path& control = {},
                   const std::filesystem::path& certificate = {});

    // The paths requested from a server with the control folder `control`,
    // in order.
    static std::vector<std::string> requests(const std::filesystem::path& control);

    // The next line the server announced, waiting at most `wait`.
    std::optional<std::string> announcement(std::chrono::milliseconds wait);

    // Whether the server answered that it is listening.
    bool running() const { return listeningPort > 0; }
    int port() const { return listeningPort; }
    std::string address(const std::string& path) const;

private:
    std::unique_ptr<ChildProcess> server;
    int listeningPort = 0;
    bool tls = false;
};

// Makes a key and a self-signed certificate for 127.0.0.1 in one PEM file,
// for a server whose certificate no client trusts.
bool makeSelfSignedCertificate(const std::filesystem::path& file);

// A loopback port on which nothing listens (it was free a moment ago).
int unusedPort();

}
