// One line per request, with what an operator needs and no password, token, key or user id.
#include "cloud_fixture.h"

namespace stallora::server::testing {
namespace {

using RequestLog = CloudTest;

TEST_F(RequestLog, OneLinePerRequestWithoutSecrets) {
    Answer registration = peer->registerUser({{"email", "cook@stall.hk"}, {"password", "Sesame99"}});
    std::string userId = registration.body.substr(6);
    std::string token = peer->loginToken(userId);
    peer->updateProfile(token, backupRecord("cook@stall.hk", "Sesame99", 1, 2, 3));
    peer->getProfile(token, userId);
    peer->submitHighScore(token, kBoard, "12", "cook");
    peer->put("/g/set_v4.php?auth_token=" + token + "&mode=Sesame99");  // an unknown mode
    GamePeer(service->port(), kAccessKey, "wrong").leaderboards(token);
    peer.reset();
    service->stop();  // waits for the workers, so every line is written

    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines[0].find(" POST /g/set_v3.php registerUser 200 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" POST /g/get.php login 200 "), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" PUT /g/set_v4.php updateProfile 200 "), std::string::npos) << lines[2];
    EXPECT_NE(lines[5].find(" PUT /g/set_v4.php - 400 "), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find(" GET /g/get.php - 401 "), std::string::npos) << lines[6];
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_NE(line.find("127.0.0.1"), std::string::npos);
        EXPECT_NE(line.find("ms"), std::string::npos);
        for (const std::string& secret : {std::string("Sesame99"), token, userId,
                                          std::string(kAccessKey), std::string(kSecretKey)}) {
            EXPECT_EQ(line.find(secret), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace stallora::server::testing
