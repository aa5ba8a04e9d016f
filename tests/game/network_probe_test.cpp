// The connectivity probe against real loopback sockets.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "game/config.h"
#include "game/network_probe.h"
#include "platform/net/tcp_probe.h"

namespace stallora::game {
namespace {

// A TCP socket bound to a free loopback port, listening or not.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening, int backlog = 8) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listening) ::listen(fd_, backlog);
    }
    ~LoopbackSocket() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(TcpProbe, ReachesAListeningPortAndNotAClosedOne) {
    LoopbackSocket listening(true);
    EXPECT_TRUE(platform::net::tcpProbe("127.0.0.1", listening.port(), 1000));
    EXPECT_TRUE(platform::net::tcpProbe("localhost", listening.port(), 1000));

    // Bound but not listening: the connection is refused at once.
    LoopbackSocket closed(false);
    EXPECT_FALSE(platform::net::tcpProbe("127.0.0.1", closed.port(), 1000));
}

TEST(TcpProbe, GivesUpOnAHostThatNeverAnswers) {
    // With a backlog of 0 the first connection fills the queue; the kernel then drops the next
    // handshakes silently, as an unreachable host would, so only the time-out ends the probe.
    LoopbackSocket full(true, 0);
    EXPECT_TRUE(platform::net::tcpProbe("127.0.0.1", full.port(), 1000));
    EXPECT_FALSE(platform::net::tcpProbe("127.0.0.1", full.port(), 50));
}

TEST(TcpProbe, RefusesNonsenseWithoutTrying) {
    EXPECT_FALSE(platform::net::tcpProbe("", 80, 1000));
    EXPECT_FALSE(platform::net::tcpProbe("127.0.0.1", 0, 1000));
    EXPECT_FALSE(platform::net::tcpProbe("127.0.0.1", 65536, 1000));
    EXPECT_FALSE(platform::net::tcpProbe("127.0.0.1", 80, 0));
}

TEST(TestNetworkConnection, UsesTheConfiguredProbeHostAndPort) {
    LoopbackSocket listening(true);
    LoopbackSocket closed(false);
    Config c;
    c.probeHost = "127.0.0.1";
    c.probePort = listening.port();
    setConfig(c);
    EXPECT_TRUE(testNetworkConnection());
    c.probePort = closed.port();
    setConfig(c);
    EXPECT_FALSE(testNetworkConnection());
    setConfig(Config());
}

}  // namespace
}  // namespace stallora::game
