#pragma once
// Python's plain file server on 127.0.0.1, serving one folder, for the
// download tests. It stops by itself after two minutes at the latest and is
// killed when the object goes.

#include "ChildProcess.h"

#include <filesystem>
#include <memory>

namespace lobex::loader::test {

class LoopbackServer {
public:
    // Port 0 takes a free port.
    LoopbackServer(const std::filesystem::path& folder, int port = 0);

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
