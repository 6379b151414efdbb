#pragma once
// Python's plain file server on 127.0.0.1, serving one folder, for the
// download tests. It stops by itself after two minutes at the latest and is
// killed when the object goes.
//
// Given a control folder, the server can hold an answer: while the file
// "hold-<name>" exists there, a request for a file called <name> stops after
// as many body bytes as that file says ("-1": before the headers), announces
// "holding <path>" on its output and goes on once the hold file is removed.
// A file "unsized-<name>" makes it send <name> without its length.

#include "ChildProcess.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lobex::test {

class LoopbackServer {
public:
    // Port 0 takes a free port.
    LoopbackServer(const std::filesystem::path& folder, int port = 0, const std::filesystem::path& control = {});

    // The next line the server announced, waiting at most `wait`.
    std::optional<std::string> announcement(std::chrono::milliseconds wait);

    // Whether the server answered that it is listening.
    bool running() const { return listeningPort > 0; }
    int port() const { return listeningPort; }
    std::string address(const std::string& path) const;

private:
    std::unique_ptr<ChildProcess> server;
    int listeningPort = 0;
};

// A loopback port on which nothing listens (it was free a moment ago).
int unusedPort();

}
