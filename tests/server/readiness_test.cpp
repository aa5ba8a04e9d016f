// What an operator asks of a running service: whether it lives and whether it is ready (its
// database answering), and why it cannot listen where it was told to.
#include "cloud_fixture.h"
#include "server/sql.h"

namespace stallora::server::testing {
namespace {

using Readiness = CloudTest;

TEST_F(Readiness, LivezIsTheProcessHealthIsTheDatabaseToo) {
    EXPECT_EQ(peer->get("/livez").status, 200);
    Answer health = peer->get("/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok");
    // Its reads fail (here: the table it reads is gone): the process still lives, but it is
    // not ready; once they work again, neither is it refused.
    auto admin = openBackend(dbUrl())->connect();
    admin->script("ALTER TABLE accounts RENAME TO accounts_away");
    Answer broken = peer->get("/health");
    EXPECT_EQ(broken.status, 503);
    EXPECT_EQ(broken.body.rfind("fail: ", 0), 0u) << broken.body;
    EXPECT_EQ(peer->get("/livez").status, 200);
    admin->script("ALTER TABLE accounts_away RENAME TO accounts");
    EXPECT_EQ(peer->get("/health").status, 200);
}

TEST_F(Readiness, ListeningFailuresSayWhyAndLocalhostIsAnAddress) {
    ServiceOptions options;
    options.clock = clock;
    options.log = [](const std::string&) {};
    struct Case {
        std::string host;
        int port;
        std::string why;  // empty: it listens
    } cases[] = {
        {"127.0.0.1", service->port(), "in use"},
        {"10.255.255.1", 0, "not one of this machine's"},
        {"no-such-host.invalid", 0, "cannot resolve"},
        {"localhost", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        Service other(testConfig(dbUrl()), options);
        std::string why;
        bool listening = other.start(c.host, c.port, &why);
        EXPECT_EQ(listening, c.why.empty());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        if (listening) {
            EXPECT_EQ(GamePeer(other.port(), kAccessKey, kSecretKey).get("/livez").status, 200);
        }
    }
}

}  // namespace
}  // namespace stallora::server::testing
