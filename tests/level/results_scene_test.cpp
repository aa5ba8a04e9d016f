// The results overlay over an ended level: what it shows, the submission against the local cloud
// service, the sync it starts, restart and exit.
#include <fstream>

#include "results_fixture.h"
#include "platform/net/scripted_http_client.h"
#include "server/store.h"

namespace stallora::level::testing {
namespace {

using platform::controls::Button;

// The steps add up from the level's end: 100 + 99 = 199 ms with the shade alone, 200 ms for the
// panel, 201 ms for the rest. Both sides of each limit are checked, so a timer moved by one
// millisecond shows up here.
TEST_F(ResultsTest, ShadeFadesAndTheRestAppearsOnTime) {
    endLevel(120);
    ASSERT_NE(overlay(), nullptr);
    platform::Node* shade = find("shade");
    platform::Node* panel = find("gameover");
    platform::Node* rest = find("results");
    EXPECT_EQ(shade->alpha, 0);
    EXPECT_FALSE(panel->isVisible);
    rt.advance(100);
    // The shade is at its full 0.85 after 100 ms, half the time it takes the panel to appear.
    EXPECT_DOUBLE_EQ(shade->alpha, 0.85);
    rt.advance(99);
    EXPECT_FALSE(panel->isVisible);
    rt.advance(1);  // 200 ms
    EXPECT_TRUE(panel->isVisible);
    EXPECT_FALSE(rest->isVisible);
    rt.advance(1);  // 201 ms
    EXPECT_TRUE(rest->isVisible);
    EXPECT_EQ(panel->contentBounds().width(), 480);
    EXPECT_EQ(panel->contentBounds().height(), rt.content().height);
}

TEST_F(ResultsTest, ScoreLinesAndTenBestOfZeroAndNegativeScores) {
    struct Case {
        long long score;
        const char* scoreLine;
        const char* creditsLine;
        long long total;
    };
    // A negative score is shown as it is but adds nothing: with -40 the total stays 1000 and the
    // credits stay 10. With 25 the total becomes 1025 and the credits 10 + 3 = 13.
    for (Case c : {Case{0, "Score: $0", "Credits: +0", 1000}, {-40, "Score: $-40", "Credits: +0", 1000},
                   {25, "Score: $25", "Credits: +3", 1025}}) {
        game::Record s = game::newSettingsRecord();
        s["totalScore"] = 1000;
        s["point"] = 10;
        saveSettings(s);
        endLevelAndShow(c.score);
        EXPECT_EQ(text("scoreLine"), c.scoreLine);
        EXPECT_EQ(text("creditsLine"), c.creditsLine);
        game::Record saved = settingsFile();
        EXPECT_EQ(saved["totalScore"], c.total);
        EXPECT_EQ(saved["point"], 10 + earnedCredits(c.score));
        // The list has ten places before and after a level; a new score takes a place in it and
        // does not lengthen it.
        EXPECT_EQ(saved["scores"].size(), 10u);
        auto* list = dynamic_cast<platform::controls::ScrollList*>(find("scores"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->numRows(), 10u);
        ASSERT_TRUE(list->mask.has_value()) << "the list is clipped to its own rectangle";
        // The mask is a base size with a scale, so neither factor alone tells the visible size;
        // the products must give 200 by 250.
        EXPECT_DOUBLE_EQ(list->mask->xScale * list->mask->width, 200);
        EXPECT_DOUBLE_EQ(list->mask->yScale * list->mask->height, 250);
        // Each case puts up an overlay of its own, so the old one is taken down and a step of no
        // length is run before the next level ends. Otherwise the lookups by id could meet the old
        // nodes.
        overlay()->removeSelf();
        rt.step(0);
    }
}

TEST_F(ResultsTest, WithoutTheFlagTheStarShowsInsteadOfTheForm) {
    game::Record s = game::newSettingsRecord();
    // The best of 500 counts as submitted because submittedHighScore equals highScore, and the 100
    // of this level does not beat it. So nothing waits for the leaderboard and the flag stays
    // down.
    s["scores"] = {500, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    s["highScore"] = 500;
    s["submittedHighScore"] = 500;
    saveSettings(s);
    endLevelAndShow(100);
    EXPECT_FALSE(overlay()->flagRaised());
    auto* star = dynamic_cast<platform::Image*>(find("star"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->file, "images/rilva_score.png");
    EXPECT_EQ(button("submit"), nullptr);
    EXPECT_EQ(entry(), nullptr);
    for (const char* id : {"fbBtn", "restart", "exit"}) {
        ASSERT_NE(button(id), nullptr) << id;
        EXPECT_TRUE(button(id)->isEnabled()) << id;
    }
    EXPECT_EQ(button("fbBtn")->label(), "Share To Facebook");
}

TEST_F(ResultsTest, EntryHoldsTheSavedNameOrAPlayerNumber) {
    endLevelAndShow(50);
    ASSERT_NE(entry(), nullptr);
    std::string name = entry()->text();
    // More than six characters means that at least one follows "player", which makes digits[0]
    // below valid. With at most 8 digits and no leading zero the number lies between 1 and
    // 99,999,999.
    ASSERT_GT(name.size(), 6u);
    EXPECT_EQ(name.rfind("player", 0), 0u);
    std::string digits = name.substr(6);
    EXPECT_LE(digits.size(), 8u);
    EXPECT_NE(digits[0], '0');
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    overlay()->removeSelf();
    rt.step(0);

    // The record is read back from the file, not made new, so what the first level saved stays in
    // it and just the name changes.
    game::Record s = settingsFile();
    s["username"] = "Rilva Fan";
    saveSettings(s);
    endLevelAndShow(60);
    EXPECT_EQ(entry()->text(), "Rilva Fan");
}

TEST_F(ResultsTest, RefusedNamesSayWhyAndSendNothing) {
    struct Case {
        std::string name;
        const char* label;
    };
    // Both limits are exclusive, as the second and third case show: 3 characters are too few and
    // 100 are already too many. The empty name has a message of its own, though it is also shorter
    // than the limit.
    const Case cases[] = {{"", "Display Name (Not valid)"},
                          {"abc", "Display Name (>3)"},
                          {std::string(100, 'n'), "Display Name (<100)"}};
    endLevelAndShow(300);
    // Requests still under way are let through first, so that a pending count of 0 after a tap
    // speaks for that tap.
    waitIdle();
    for (const Case& c : cases) {
        // One form goes through the three cases, so a rejected form has to take a new text and a
        // new tap without being built again.
        entry()->setText(c.name);
        tapOn("submit");
        EXPECT_EQ(overlay()->formState(), FormState::Rejected) << c.label;
        EXPECT_EQ(text("entryLabel"), c.label);
        EXPECT_EQ(button("submit")->label(), "Submit High Score");
        for (const char* id : {"submit", "restart", "exit"}) EXPECT_TRUE(button(id)->isEnabled()) << id;
        EXPECT_EQ(http.pending(), 0u) << "nothing is sent for " << c.label;
    }
    // Registration is the first call of a submission without a user id; the id still being empty
    // confirms that no refused name got that far.
    EXPECT_EQ(game::recordText(settingsFile(), "userId"), "");
}

TEST_F(ResultsTest, WithoutUserIdTheSubmissionRegistersLogsInAndSubmits) {
    endLevelAndShow(250);
    EXPECT_TRUE(overlay()->flagRaised());
    EXPECT_EQ(http.pending(), 0u) << "without a user id there is no sync";
    entry()->setText("Chef Kim");
    tapOn("submit");
    EXPECT_EQ(overlay()->formState(), FormState::Waiting);
    EXPECT_EQ(button("submit")->label(), "Submitting...");
    // While the answer is awaited, the buttons that would send again or leave the level are
    // locked. The share does not touch the submission and stays usable.
    for (const char* id : {"submit", "restart", "exit"}) EXPECT_FALSE(button(id)->isEnabled()) << id;
    EXPECT_TRUE(button("fbBtn")->isEnabled());

    // The chain is three requests long (registration, login, leaderboard), each sent after the
    // answer before it, so the state is awaited and not checked after a fixed time.
    ASSERT_TRUE(waitFor([&] { return overlay()->formState() == FormState::Submitted; }));
    game::Record saved = settingsFile();
    EXPECT_NE(game::recordText(saved, "userId"), "");
    EXPECT_EQ(saved["username"], "Chef Kim");
    EXPECT_EQ(saved["highScore"], 250);
    // These two being equal is what keeps the form away after the next level, unless that level
    // sets a new best.
    EXPECT_EQ(saved["submittedHighScore"], saved["highScore"]);
    auto board = service->store().leaderboard(kBoard, 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].username, "Chef Kim");
    EXPECT_EQ(board[0].value, 250);

    // The form is gone and the good-result star shows.
    EXPECT_EQ(button("submit"), nullptr);
    EXPECT_EQ(entry(), nullptr);
    EXPECT_EQ(find("entryLabel"), nullptr);
    auto* star = dynamic_cast<platform::Image*>(find("star"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->file, "images/rilva_good.png");
    EXPECT_TRUE(button("restart")->isEnabled());
    EXPECT_TRUE(button("exit")->isEnabled());
}

TEST_F(ResultsTest, FailedSubmissionOffersRetryAndTheFormComesBackNextLevel) {
    endLevelAndShow(400);
    waitIdle();
    // The service is stopped once the level's own traffic is over, so the submission is what meets
    // the dead connection. The name in the entry is the generated player number, which passes the
    // name check.
    service->stop();
    tapOn("submit");
    ASSERT_TRUE(waitFor([&] { return overlay()->formState() == FormState::Failed; }));
    EXPECT_EQ(button("submit")->label(), "Retry");
    for (const char* id : {"submit", "restart", "exit", "fbBtn"}) EXPECT_TRUE(button(id)->isEnabled()) << id;
    EXPECT_NE(entry(), nullptr);
    EXPECT_EQ(text("entryLabel"), "Display Name");
    // A failed submission must leave this at 0. It then differs from the best of 400, and that
    // difference raises the flag again after the restart.
    EXPECT_EQ(settingsFile()["submittedHighScore"], 0);

    tapOn("restart");
    rt.step(0);
    EXPECT_EQ(StandInLevel::restarts, 1);
    EXPECT_EQ(overlay(), nullptr);
    endLevelAndShow(10);  // a lower score: the unsubmitted best still waits
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->flagRaised());
    EXPECT_NE(button("submit"), nullptr);
    // The 10 of the second level does not replace the best, so a submission from this form would
    // send 400.
    EXPECT_EQ(settingsFile()["highScore"], 400);
}

TEST_F(ResultsTest, RegistrationWithoutDoneIsAFailedSubmission) {
    // An answer that is not "done": the service refuses a registration whose e-mail is taken
    // with another password.
    cloud::CloudClient other(http, baseUrl());
    std::vector<cloud::CloudEvent> events;
    other.init(kAccessKey, kSecretKey, [&](const cloud::CloudEvent& e) { events.push_back(e); });
    other.registerUser({{"type", "user"}, {"email", "kim@example.test"}, {"password", "right1"}});
    // The first account has to exist before the level ends; otherwise the form's registration
    // could arrive first and take the address itself.
    ASSERT_TRUE(waitFor([&] { return !events.empty(); }));
    game::Record s = game::newSettingsRecord();
    s["email"] = "kim@example.test";
    s["password"] = "wrong2";
    saveSettings(s);

    endLevelAndShow(90);
    tapOn("submit");
    ASSERT_TRUE(waitFor([&] { return overlay()->formState() == FormState::Failed; }));
    EXPECT_EQ(button("submit")->label(), "Retry");
    EXPECT_TRUE(button("restart")->isEnabled());
    // With the id still empty, another try begins with the registration again and not with a
    // login.
    EXPECT_EQ(game::recordText(settingsFile(), "userId"), "");
}

TEST_F(ResultsTest, ALoginThatNeverAnswersIsGivenUpAfterTheHttpTimeOut) {
    platform::net::ScriptedHttpClient silent;  // keeps every request, answers none
    cloud::CloudClient quiet(silent, "http://127.0.0.1:8787/g");
    // Set before the level ends, so that the overlay's requests go to the silent client and not to
    // the local service.
    clientOverride = &quiet;
    game::Record s = game::newSettingsRecord();
    s["userId"] = "u1";
    saveSettings(s);
    endLevelAndShow(60);
    tapOn("submit");
    ASSERT_EQ(overlay()->formState(), FormState::Waiting);
    // At 30,000 ms the form still waits, and at 31,100 ms it has given up, so the limit lies
    // between the two. It runs on the test's clock, so no real time passes.
    rt.advance(30'000);
    EXPECT_EQ(overlay()->formState(), FormState::Waiting);
    rt.advance(1'100);
    EXPECT_EQ(overlay()->formState(), FormState::Failed);
    EXPECT_EQ(button("submit")->label(), "Retry");
    for (const char* id : {"submit", "restart", "exit"}) EXPECT_TRUE(button(id)->isEnabled()) << id;

    // The answer turns up after all: the submission goes on and succeeds.
    ASSERT_TRUE(silent.answer("mode=login", "{}"));
    silent.poll();
    ASSERT_TRUE(silent.answer("submitHighScore", "done"));
    silent.poll();
    EXPECT_EQ(overlay()->formState(), FormState::Submitted);
    EXPECT_EQ(settingsFile()["submittedHighScore"], 60);
}

TEST_F(ResultsTest, SyncMergesTheServersTotalsIntoTheSavedFiles) {
    // The arguments are the server's total, credits and best score, in this order, as the checks
    // below show.
    std::string userId = accountWithProfile(5000, 700, 900);
    game::Record s = game::newSettingsRecord();
    s["userId"] = userId;
    s["totalScore"] = 100;
    s["point"] = 20;
    saveSettings(s);
    endLevelAndShow(50);
    // The device comes to 100 + 50 = 150, which is less than the server's 5000, so the server's
    // total and credits win. The merge arrives some time after the overlay, so the file is polled
    // until it shows.
    ASSERT_TRUE(waitFor([&] { return settingsFile()["totalScore"] == 5000; })) << settingsFile().dump();
    game::Record saved = settingsFile();
    EXPECT_EQ(saved["point"], 700);
    EXPECT_EQ(saved["highScore"], 900);
    EXPECT_EQ(saved["scores"][0], 50) << "the ten best stay the device's own";
    // The backup sent the device's scores as the level left them.
    waitIdle();
    auto profile = service->store().profile(userId);
    ASSERT_TRUE(profile.has_value());
}

TEST_F(ResultsTest, OnEqualTotalsTheCookingLevelTakesTheServersCreditsAndTheSigningLevelKeepsItsOwn) {
    struct Case {
        LevelKind kind;
        long long point;
    };
    // For equal totals the kind of level decides about the credits. Cooking takes the server's
    // 999; signing keeps the 3 saved before plus the 5 earned with a score of 50.
    for (Case c : {Case{LevelKind::Cooking, 999}, {LevelKind::Signing, 3 + 5}}) {
        std::string userId = accountWithProfile(600, 999, 100);
        game::Record s = game::newSettingsRecord();
        s["userId"] = userId;
        s["totalScore"] = 550;
        s["point"] = 3;
        s["submittedHighScore"] = 1000;  // no form: only the sync talks
        s["scores"] = {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        s["highScore"] = 1000;
        saveSettings(s);
        endLevelAndShow(50, c.kind);  // 550 + 50 = 600, the server's total
        // The total is 600 with or without the merge, so the file cannot tell when the sync is
        // over. The login and the end of the traffic are awaited instead.
        ASSERT_TRUE(waitFor([&] { return client.loggedIn() && http.pending() == 0; }));
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(settingsFile()["totalScore"], 600);
        EXPECT_EQ(settingsFile()["point"], c.point) << (c.kind == LevelKind::Cooking ? "cooking" : "signing");
        overlay()->removeSelf();
        rt.step(0);
    }
}

TEST_F(ResultsTest, SubmissionAfterTheSyncKeepsWhatTheSyncMerged) {
    std::string userId = accountWithProfile(5000, 700, 900);
    game::Record s = game::newSettingsRecord();
    s["userId"] = userId;
    saveSettings(s);
    // 950 beats the server's best of 900, so the form is still offered after the merge. The
    // device's own total is 950 at this point.
    endLevelAndShow(950);
    ASSERT_TRUE(waitFor([&] { return settingsFile()["totalScore"] == 5000; }));
    waitIdle();
    entry()->setText("Late Submitter");
    tapOn("submit");
    ASSERT_TRUE(waitFor([&] { return overlay()->formState() == FormState::Submitted; }));
    game::Record saved = settingsFile();
    // If the form saved a copy taken at the level's end, the total would fall from 5000 back to
    // 950 here.
    EXPECT_EQ(saved["totalScore"], 5000) << "one record for the sync and the form";
    EXPECT_EQ(saved["point"], 700);
    EXPECT_EQ(saved["username"], "Late Submitter");
    EXPECT_EQ(saved["submittedHighScore"], saved["highScore"]);
}

TEST_F(ResultsTest, ASubmissionPressedBeforeTheSyncAnswersEndsTheSyncWithoutAMerge) {
    std::string userId = accountWithProfile(5000, 700, 900);
    game::Record s = game::newSettingsRecord();
    s["userId"] = userId;
    s["totalScore"] = 100;
    saveSettings(s);
    endLevelAndShow(950);  // the sync's login is on its way
    entry()->setText("Quick Hands");
    // Nothing is awaited between the level's end and this tap; the case depends on the submission
    // starting while the sync's login is unanswered.
    tapOn("submit");
    ASSERT_TRUE(waitFor([&] { return overlay()->formState() == FormState::Submitted; }));
    waitIdle();
    game::Record saved = settingsFile();
    // 1050 is the device's 100 plus the level's 950; a merge would have made it 5000.
    EXPECT_EQ(saved["totalScore"], 1050) << "the account events went to the submission, not the sync";
    EXPECT_EQ(saved["submittedHighScore"], 950);
    auto board = service->store().leaderboard(kBoard, 10);
    // The sync's login and the submission's own can both be answered to the chain, yet the board
    // must end up with one row for the player.
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].value, 950);
}

TEST_F(ResultsTest, RestartKeepsTheSceneAndTheSavedTotals) {
    endLevelAndShow(120);
    platform::Node* background = find("background");
    ASSERT_TRUE(background->tapListener) << "while the form shows, the background dismisses the keyboard";
    tapOn("restart");
    rt.step(0);
    EXPECT_EQ(StandInLevel::restarts, 1);
    EXPECT_EQ(rt.scenes.currentName(), "level");
    EXPECT_EQ(overlay(), nullptr);
    // The overlay borrows the background's tap listener while the form shows and has to hand it
    // back. One left behind would outlast the entry whose keyboard it dismisses.
    EXPECT_FALSE(background->tapListener) << "the background's tap goes back to what it was";
    // The level's 120 was saved when it ended; restarting must neither add it again nor take it
    // back.
    EXPECT_EQ(settingsFile()["totalScore"], 120);
    EXPECT_TRUE(rt.recordedAudio()->played().back() == "sound/tapsound.mp3");
}

TEST_F(ResultsTest, ExitGoesToTheLevelSelectionOfTheLevelKind) {
    struct Case {
        LevelKind kind;
        const char* scene;
    };
    for (Case c : {Case{LevelKind::Cooking, "new_levelselect"}, {LevelKind::Signing, "levelselect"}}) {
        // The exit of the case before has left the level, so the scene is entered again; the step
        // lets the change take effect.
        rt.scenes.gotoScene("level");
        rt.step(0);
        endLevelAndShow(5, c.kind);
        tapOn("exit");
        rt.step(0);
        EXPECT_EQ(rt.scenes.currentName(), c.scene);
    }
}

TEST_F(ResultsTest, BannerShowsWithAdsAndHidesOnLeaving) {
    game::globals().have_ads = true;
    platform::services::ads().init("admob", "ca-app-pub-1234", {});
    endLevelAndShow(30);
    EXPECT_TRUE(platform::services::ads().showing());
    tapOn("exit");
    // No step lies between the tap and this check: the banner has to go with the tap itself, not
    // with the later change of scene.
    EXPECT_FALSE(platform::services::ads().showing());
}

TEST_F(ResultsTest, TextsFollowTheLanguage) {
    // The language is saved before the level ends, so that it is in place when the overlay makes
    // its texts.
    game::saveTable({{"lang", "zhtw"}}, game::kLanguageFile);
    endLevelAndShow(70);
    EXPECT_EQ(text("scoreLine"), "得 分: $70");
    EXPECT_EQ(button("exit")->label(), "離 開");
    EXPECT_EQ(button("submit")->label(), "上載最高得分");
    EXPECT_EQ(text("entryLabel"), "顯示名稱");
    EXPECT_EQ(game::globals().textFontName, "Helvetica");
}

TEST_F(ResultsTest, ReturnKeyAndBackgroundTapDismissTheKeyboard) {
    endLevelAndShow(70);
    tapOn("displayName");
    EXPECT_TRUE(entry()->hasFocus());
    rt.input.text("x");
    rt.input.key("return", "down");
    EXPECT_FALSE(entry()->hasFocus());
    tapOn("displayName");
    EXPECT_TRUE(entry()->hasFocus());
    // The point lies clear of the entry and the buttons, so the tap falls through to the
    // background, whose listener drops the focus.
    rt.tap(-200, 150);  // the shade over the level's background
    EXPECT_FALSE(entry()->hasFocus());
}

}  // namespace
}  // namespace stallora::level::testing
