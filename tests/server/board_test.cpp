// The leaderboard and the discounts, as the results screen, the leaderboard screen and the shop
// use them, with discounts announced through the administration command.
#include <sstream>

#include "cloud_fixture.h"
#include "server/admin.h"
#include "server/store.h"

namespace stallora::server::testing {
namespace {

using Board = CloudTest;

TEST_F(Board, LeaderboardListsBestScoresInRankOrder) {
    EXPECT_EQ(peer->leaderboards("").body, "[]");
    auto [a, tokenA] = loggedInAccount("a@stall.hk");
    auto [b, tokenB] = loggedInAccount("b@stall.hk");
    auto [c, tokenC] = loggedInAccount("c@stall.hk");
    ASSERT_EQ(peer->submitHighScore(tokenA, kBoard, "500", "Ann").body.substr(0, 4), "done");
    clock->advance(1000);
    peer->submitHighScore(tokenB, kBoard, "980", "Bo");
    clock->advance(1000);
    peer->submitHighScore(tokenC, kBoard, "500", "Cy");  // ties rank after the earlier 500
    clock->advance(1000);
    // A lower score keeps the best one but takes the new name.
    EXPECT_EQ(peer->submitHighScore(tokenB, kBoard, "10", "Bobby").body.substr(0, 4), "done");

    auto list = nlohmann::json::parse(peer->leaderboards(tokenA).body);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["username"], "Bobby");
    EXPECT_EQ(list[0]["value"], 980);
    EXPECT_EQ(list[1]["username"], "Ann");
    EXPECT_EQ(list[2]["username"], "Cy");
    // The name submitted becomes the profile's display name, restored on a new phone.
    EXPECT_EQ(profileOf(tokenB, b)["username"], "Bobby");

    std::ostringstream out, err;
    ASSERT_EQ(runAdmin({"leaderboard", "show"}, service->store(), kBoard, out, err), 0);
    EXPECT_EQ(out.str(), "   1. Bobby - 980  [" + b + "]\n   2. Ann - 500  [" + a + "]\n   3. Cy - 500  [" + c + "]\n");
}

TEST_F(Board, NamesOthersSeeKeepTheirUnicodeButNoControls) {
    auto [id, token] = loggedInAccount("a@stall.hk");
    std::string fortyChinese;
    for (int i = 0; i < 40; ++i) fortyChinese += "\xE5\xBB\x9A";  // 120 bytes, 40 characters
    const std::vector<std::pair<std::string, bool>> names = {
        {"廚師 Rilva & co.", true},
        {fortyChinese, true},
        {"evil\x1b[2Jname", false},           // a terminal's escape
        {"two\nlines", false},                // sent as CR LF
        {"abc\xE2\x80\xAEgnp.exe", false},     // right-to-left override
        {"x\xE2\x81\xA6y\xE2\x81\xA9", false},  // left-to-right isolate
        {"bell\x7f", false},
        {"c1\xC2\x85", false},                 // a C1 control
        {"zero\xE2\x80\x8Bwidth", false},       // U+200B zero width space
        {"line\xE2\x80\xA8sep", false},         // U+2028 line separator
        {"\xEF\xBB\xBF" "bom", false},              // U+FEFF byte order mark
        {"soft\xC2\xADhyphen", false},           // U+00AD soft hyphen
        {"   ", false},                          // nothing that shows
        {"\xE3\x80\x80\xC2\xA0", false},          // ideographic and no-break spaces
        {"e" + [] { std::string m; for (int i = 0; i < 99; ++i) m += "\xCC\x81"; return m; }(), false},  // 99 marks on one e
        {"Ame\xCC\x81lie", true},                 // a decomposed accent
        {"Tie\xCC\x82\xCC\x81\xCC\xA3\xCC\x83u", true}, // four marks, as Vietnamese may stack
        {"Jo Wong", true},
    };
    for (const auto& [name, accepted] : names) {
        SCOPED_TRACE(name);
        Answer answer = peer->submitHighScore(token, kBoard, "42", name);
        EXPECT_EQ(answer.body.substr(0, 4), accepted ? "done" : "fail") << answer.body;
        Answer registration = peer->registerUser({{"username", name}, {"email", ""}});
        EXPECT_EQ(registration.body.substr(0, 4), accepted ? "done" : "fail") << registration.body;
    }
    auto list = nlohmann::json::parse(peer->leaderboards(token).body);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["username"], "Jo Wong");
}

TEST_F(Board, ScoresOutsideWhatALevelCanPayAreRefused) {
    auto [id, token] = loggedInAccount("a@stall.hk");
    for (const char* value : {"-1", "1000001", "999999999999999999"}) {
        Answer refused = peer->submitHighScore(token, kBoard, value, "cook");
        EXPECT_EQ(refused.status, 400) << value;
        EXPECT_EQ(refused.body.rfind("fail: value must be from 0 to 1000000", 0), 0u) << refused.body;
    }
    EXPECT_EQ(peer->leaderboards(token).body, "[]");
    for (const char* value : {"0", "1000000"}) {
        EXPECT_EQ(peer->submitHighScore(token, kBoard, value, "cook").body.substr(0, 4), "done") << value;
    }
}

// A backup's total and credits are bounded as the scores are: what play can reach.
TEST_F(Board, BackupTotalsAndCreditsOutsideWhatPlayCanReachAreRefused) {
    auto [id, token] = loggedInAccount("a@stall.hk");
    const std::string before = snapshot();
    struct Case {
        const char* field;
        const char* value;
        bool accepted;
    } cases[] = {
        {"totalScore", "999999999999999999", false}, {"totalScore", "-999999999999999999", false},
        {"totalScore", "1000000000001", false},      {"totalScore", "1000000000000", true},
        {"totalScore", "-2500", true},                {"points", "-1000000000", false},
        {"points", "-1", false},                      {"points", "1000000001", false},
        {"points", "1000000000", true},               {"points", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        Answer answer = peer->put("/g/set_v4.php?auth_token=" + token + "&" + c.field + "=" + c.value + "&mode=updateProfile");
        EXPECT_EQ(answer.body.substr(0, 4), c.accepted ? "done" : "fail") << answer.body;
        if (!c.accepted) {
            EXPECT_EQ(answer.status, 400);
        }
    }
    EXPECT_NE(snapshot(), before);
    EXPECT_EQ(profileOf(token, id)["points"], "0");
    EXPECT_EQ(profileOf(token, id)["totalScore"], "-2500");
}

TEST_F(Board, DiscountsAddedByTheAdminAreSeenWhileTheyRun) {
    EXPECT_EQ(peer->discounts("").body, "[]");
    std::ostringstream out, err;
    Store& store = service->store();
    clock->set(1'782'864'000'000);  // 2026-07-01 00:00:00 UTC
    ASSERT_EQ(runAdmin({"discount", "add", "wok5", "20", "2026-06-01", "2026-07-15"}, store, kBoard, out, err), 0) << err.str();
    ASSERT_EQ(runAdmin({"discount", "add", "rice_clam", "45.5", "2026-07-02", "2026-07-03"}, store, kBoard, out, err), 0);
    ASSERT_EQ(runAdmin({"discount", "add", "knife2", "50", "2026-01-01", "2026-06-30"}, store, kBoard, out, err), 0);

    auto running = nlohmann::json::parse(peer->discounts("").body);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]["id"], "wok5");
    EXPECT_EQ(running[0]["discount"], 20);
    EXPECT_EQ(running[0]["start_time"], "2026-06-01 00:00:00");
    EXPECT_EQ(running[0]["end_time"], "2026-07-15 23:59:59");
    // The shop reads the day at characters 9-10 and the month at 6-7.
    std::string end = running[0]["end_time"];
    EXPECT_EQ(end.substr(8, 2) + "/" + end.substr(5, 2), "15/07");

    clock->advance(36LL * 3600'000);  // 2026-07-02 12:00
    running = nlohmann::json::parse(peer->discounts("").body);
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[1]["id"], "rice_clam");
    EXPECT_EQ(running[1]["discount"], 45.5);

    ASSERT_EQ(runAdmin({"discount", "remove", "wok5"}, store, kBoard, out, err), 0);
    running = nlohmann::json::parse(peer->discounts("").body);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]["id"], "rice_clam");
}

}  // namespace
}  // namespace stallora::server::testing
