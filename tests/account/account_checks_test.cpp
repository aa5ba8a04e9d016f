// The account screen's rules with no screen: the e-mail pattern, the password steps, the bonus
// checks, the login state and what the fields show, and the alert of each outcome; the start-up
// login's choice of way and of exit.
#include <gtest/gtest.h>

#include "game/records.h"
#include "scenes/account/account_checks.h"
#include "scenes/account/leaderboard_rows.h"
#include "scenes/account/login_flow.h"

namespace stallora::account {
namespace {

// Held as a reference because one test compares its address with what another language code
// returns.
const SetupTexts& en = setupTexts("en");

TEST(EmailPattern, LettersDigitsAndFourMarksOnBothSidesThenADotAndLetters) {
    struct Case {
        const char* email;
        bool passes;
    };
    // The first entry has to name Case: the list's element type is deduced from it, and the bare
    // braces after it give nothing to deduce from.
    for (Case c : {Case{"cook@stall.com", true},
                   {"Chef.Kim-2_x%y@stall-9.example.hk", true},  // several dots after the at sign
                   {"a@b.c", true},
                   {"a@b.c.d.e", true},
                   {"1@2.hk", true},
                   {"%@_.x", true},
                   {"cook+wok@stall.com", false},  // no "+"
                   {"cook wok@stall.com", false},  // no space
                   {"cook@stall com.hk", false},
                   {"cook@stallcom", false},       // no dot after the at sign
                   {"cook.wok@stallcom", false},
                   {"cook@stall.c0m", false},      // a digit in the last part
                   {"cook@stall.com.", false},
                   {"cook@.com", false},           // nothing between the at sign and the dot
                   {"@stall.com", false},
                   {"cook@stall.com ", false},     // the whole text counts
                   {" cook@stall.com", false},
                   {"cook@@stall.com", false},
                   {"co@ok@stall.com", false},
                   {"cook@stall.中文", false},
                   {"", false}}) {
        // The quotes in the message make a leading or trailing space, or an empty address, visible
        // when a case fails.
        EXPECT_EQ(emailMatches(c.email), c.passes) << "'" << c.email << "'";
    }
}

// The order shows in inputs that break several rules at once: offline, with a bad address and an
// empty password, must still report the network. The bad address comes with a password that would
// pass, so only the address can be the cause there.
TEST(SaveChecks, RunInTheirOrderAndEachShowsItsAlert) {
    struct Case {
        bool online;
        const char* email;
        std::string password;
        SaveRefusal refusal;
        AlertText alert;
    };
    // The cases keep a pointer into this string, so it must outlive the loop. Passwords are held
    // as std::string instead, because the two long ones are built from temporaries.
    const std::string good = "cook@stall.com";
    // The password lengths walk the limits: 1 and 3 are too short, 4 reaches the last check and
    // fails there, 5 and 10 pass, and 11 fails as a bad password. So does 99; from the 100 tested
    // here the refusal becomes the separate "too long" one, with its own title and message.
    for (const Case& c : {
             Case{false, "not an address", "", SaveRefusal::NoNetwork, {"Error", "No network connection."}},
             Case{true, "cook+1@stall.com", "abcde", SaveRefusal::BadEmail, {"Error", "Emailinput error"}},
             Case{true, good.c_str(), "", SaveRefusal::EmptyPassword, {"Error", "Password input error"}},
             Case{true, good.c_str(), "a", SaveRefusal::PasswordTooShort, {"Password input error", "Password (4 - 10)"}},
             Case{true, good.c_str(), "abc", SaveRefusal::PasswordTooShort, {"Password input error", "Password (4 - 10)"}},
             // Four characters pass the short check and are refused by the last one.
             Case{true, good.c_str(), "abcd", SaveRefusal::BadPassword, {"Error", "Password input error"}},
             Case{true, good.c_str(), "abcdefghijk", SaveRefusal::BadPassword, {"Error", "Password input error"}},
             Case{true, good.c_str(), "abc!ef", SaveRefusal::BadPassword, {"Error", "Password input error"}},
             Case{true, good.c_str(), "abc def", SaveRefusal::BadPassword, {"Error", "Password input error"}},
             Case{true, good.c_str(), "密碼密碼密碼", SaveRefusal::BadPassword, {"Error", "Password input error"}},
             Case{true, good.c_str(), std::string(99, 'a'), SaveRefusal::BadPassword, {"Error", "Password input error"}},
             Case{true, good.c_str(), std::string(100, 'a'), SaveRefusal::PasswordTooLong, {"Password input error", "Password (<100)"}},
             Case{true, good.c_str(), "abcde", SaveRefusal::None, {}},
             Case{true, good.c_str(), "Wok-9.x_Z1", SaveRefusal::None, {}},
         }) {
        SaveRefusal got = checkSave(c.online, c.email, c.password);
        EXPECT_EQ(got, c.refusal) << c.email << " / " << c.password;
        // An accepted save has no alert to show; the empty one in its case only fills the field
        // and is not compared.
        if (got != SaveRefusal::None) {
            EXPECT_EQ(refusalAlert(got, en), c.alert) << c.password;
        }
    }
}

// Titles are compared as well as messages, since a short password carries a title of its own where
// a bad address has the general error title.
TEST(SaveChecks, AlertsInTheChineseLanguages) {
    const SetupTexts& tw = setupTexts("zhtw");
    const SetupTexts& cn = setupTexts("zhcn");
    EXPECT_EQ(refusalAlert(SaveRefusal::BadEmail, tw), (AlertText{"錯誤", "電郵輸入錯誤"}));
    EXPECT_EQ(refusalAlert(SaveRefusal::PasswordTooShort, tw), (AlertText{"密碼輸入錯誤", "密碼 (4 - 10)"}));
    EXPECT_EQ(refusalAlert(SaveRefusal::NoNetwork, cn), (AlertText{"错误", "没有网络连线"}));
    // The spaces are written as escapes because they would be invisible in the literal: a text
    // without them would look the same and still fail.
    EXPECT_EQ(cn.email, "\u200B\u200B电邮") << "two zero-width spaces before the word";
    EXPECT_EQ(refusalAlert(SaveRefusal::BadEmail, cn).message, "\u200B\u200B电邮输入错误");
    EXPECT_EQ(&setupTexts("de"), &en) << "any other code reads English";
}

TEST(BonusChecks, NetworkThenUserIdThenTheBonusAlreadyTaken) {
    game::Record none = game::newSettingsRecord();
    // Each record is a copy of the one before with one field more, so a changed answer comes from
    // that field alone.
    game::Record withId = none;
    withId["userId"] = "abc";
    game::Record taken = withId;
    taken["bonus_10000"] = true;
    // This record would also be refused for its bonus, which shows that the network is asked about
    // first.
    EXPECT_EQ(checkBonus(false, taken), BonusRefusal::NoNetwork);
    EXPECT_EQ(checkBonus(true, none), BonusRefusal::NoLogin);
    EXPECT_EQ(checkBonus(true, taken), BonusRefusal::AlreadyTaken);
    EXPECT_EQ(checkBonus(true, withId), BonusRefusal::None);
    EXPECT_EQ(refusalAlert(BonusRefusal::NoLogin, en), (AlertText{"Error", "No login"}));
    EXPECT_EQ(refusalAlert(BonusRefusal::AlreadyTaken, en), (AlertText{"Error", "You got 100000 Credits already"}));
    EXPECT_EQ(refusalAlert(BonusRefusal::AlreadyTaken, setupTexts("zhtw")), (AlertText{"錯誤", "你已經接受"}));
    EXPECT_EQ(en.bonusTitle, "Zarvik Apps Exclusive +10000 Credits");
    EXPECT_EQ(setupTexts("zhcn").bonusTitle, "Zarvik Apps 专享 +10000 金币");
}

// The state follows the names, not the password: a password alone is still "No login", and a
// Facebook name wins over a stored address. A stored address locks both fields and hides the save
// button; a stored password without one locks only the password and leaves saving possible. With a
// Facebook name the password field holds a placeholder, so it is not masked.
TEST(LoginStateAndFields, WorkedOutFromTheSavedNames) {
    struct Case {
        const char* fbusername;
        const char* email;
        const char* password;
        const char* stateText;
        FieldsLook look;
    };
    for (const Case& c : {
             Case{"", "", "", "No login", {"", true, "", true, true, true}},
             Case{"", "cook@stall.com", "wok123", "Created (Email)", {"cook@stall.com", false, "wok123", true, false, false}},
             // A password without an address (an earlier refusal kept it): the address can still be entered.
             Case{"", "", "wok123", "No login", {"", true, "wok123", true, false, true}},
             Case{"lin.wai", "cook@stall.com", "wok123", "Created (Facebook)", {" - ", false, " - ", false, false, false}},
         }) {
        game::Record s = game::newSettingsRecord();
        s["fbusername"] = c.fbusername;
        s["email"] = c.email;
        s["password"] = c.password;
        EXPECT_EQ(loginStateText(loginState(s), en), c.stateText);
        FieldsLook look = fieldsLook(s, en);
        // Compared field by field, so a failure names the part of the look that differs; the state
        // text tells which case it was, except that two cases share "No login".
        EXPECT_EQ(look.email, c.look.email) << c.stateText;
        EXPECT_EQ(look.emailEditable, c.look.emailEditable) << c.stateText;
        EXPECT_EQ(look.password, c.look.password) << c.stateText;
        EXPECT_EQ(look.passwordMasked, c.look.passwordMasked) << c.stateText;
        EXPECT_EQ(look.passwordEditable, c.look.passwordEditable) << c.stateText;
        EXPECT_EQ(look.saveShown, c.look.saveShown) << c.stateText;
    }
    game::Record s = game::newSettingsRecord();
    s["email"] = "a@b.cd";
    EXPECT_EQ(loginStateText(loginState(s), setupTexts("zhtw")), "已建立 (電郵)");
    // The address is still stored, yet adding a Facebook name replaces it in the field with the
    // language's own placeholder, where English shows " - ".
    s["fbusername"] = "x";
    EXPECT_EQ(fieldsLook(s, setupTexts("zhcn")).email, "不适用");
}

TEST(ChainOutcomes, EachShowsItsAlertOrNothing) {
    using E = SaveEnd;
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::RequestFailed}, en), (AlertText{"", "Error"}));
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::Refused}, en), (AlertText{"Error", "Password input error"}));
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::ServiceRefused, "too many attempts, try again in 900 s"}, en),
              (AlertText{"Error", "too many attempts, try again in 900 s"}));
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::Restored}, en), (AlertText{"", "OK"}));
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::RestoreRefused}, en)->message,
              "Your current total score is higher then the backup, no restore will be processed");
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::AccountCreated}, en),
              (AlertText{"", "Account created: your progress is backed up"}));
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::AccountCreatedBackupLater}, setupTexts("zhtw")),
              (AlertText{"", "帳戶已建立，你的進度將於下次啟動時備份"}));
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::Unanswered}, en), std::nullopt);
    EXPECT_EQ(outcomeAlert(E{SaveOutcome::NoProfile}, en), std::nullopt);
    EXPECT_EQ(outcomeAlert(BonusOutcome::Granted, en), (AlertText{"", "OK"}));
    EXPECT_EQ(outcomeAlert(BonusOutcome::AlreadyTaken, en), (AlertText{"Error", "You got 100000 Credits already"}));
    EXPECT_EQ(outcomeAlert(BonusOutcome::Unanswered, en), std::nullopt);
    EXPECT_EQ(outcomeAlert(BonusOutcome::NoProfile, en), std::nullopt);
}

TEST(LoginWay, SimulatorThenNetworkThenBypass) {
    int probes = 0;
    auto probe = [&](bool answer) {
        // The counter is captured by reference so that all probes add to the same one, but the
        // answer by value: it is a parameter of the outer lambda and is gone by the time the inner
        // one runs.
        return [&probes, answer] {
            ++probes;
            return answer;
        };
    };
    // The probe would say there is no network, so getting this way and not Offline shows that the
    // simulator is decided first.
    EXPECT_EQ(chooseLoginWay(true, probe(false), false), LoginWay::WithoutFacebook);
    EXPECT_EQ(probes, 0) << "the simulator does not probe";
    EXPECT_EQ(chooseLoginWay(false, probe(true), true), LoginWay::WithoutFacebook);
    EXPECT_EQ(chooseLoginWay(false, probe(true), false), LoginWay::Facebook);
    // Without a network the bypass makes no difference: the way is Offline even with it set.
    EXPECT_EQ(chooseLoginWay(false, probe(false), true), LoginWay::Offline);
    // None from the simulator and one from each of the three calls after it, so the network is
    // probed once per choice.
    EXPECT_EQ(probes, 3);
}

// Setup comes next when there is neither a Facebook name nor the bypass, or when the zarvik flag
// is set and the bonus is not. The two reasons are independent: a granted bonus does not make up
// for a missing login (the fifth case), and a Facebook name does not make up for a missing bonus
// (the sixth). With the flag off, a missing bonus changes nothing, as the second case shows.
TEST(LoginExit, SetupWhileNeitherFacebookNorRestoredAndInZarvikWhileNoBonus) {
    struct Case {
        const char* fbusername;
        bool loginBypass;
        bool bonus;
        bool zarvik;
        const char* next;
    };
    for (Case c : {Case{"", false, false, false, "setup"},
                   {"lin.wai", false, false, false, "loadmainmenu"},
                   {"", true, false, false, "loadmainmenu"},
                   {"lin.wai", true, true, false, "loadmainmenu"},
                   {"", false, true, true, "setup"},
                   {"lin.wai", false, false, true, "setup"},
                   {"", true, false, true, "setup"},
                   {"lin.wai", false, true, true, "loadmainmenu"},
                   {"", true, true, true, "loadmainmenu"}}) {
        game::Record s = game::newSettingsRecord();
        s["fbusername"] = c.fbusername;
        s["loginBypass"] = c.loginBypass;
        s["bonus_10000"] = c.bonus;
        EXPECT_EQ(loginExitScene(s, c.zarvik), c.next)
            << c.fbusername << " bypass " << c.loginBypass << " bonus " << c.bonus << " zarvik " << c.zarvik;
    }
}

TEST(FacebookRegistration, TheFacebookNameAsAddressAndNameWithoutPassword) {
    game::Record s = game::newSettingsRecord();
    s["username"] = "Lin Wai";
    s["fbusername"] = "12345";
    s["password"] = "never-sent";
    // Comparing the whole record also checks what is left out: the password set above, and an
    // access token when none was passed.
    EXPECT_EQ(facebookRegistration(s),
              (game::Record{{"displayName", "Lin Wai"}, {"email", "12345"}, {"fbusername", "12345"}}));
    EXPECT_EQ(facebookRegistration(s, "signed.token")["accessToken"], "signed.token")
        << "the session's token goes with it, for the service to check";
}

// Numbers follow the position in the list; nothing is sorted here by value. A value may arrive as
// a number or as text, and "700" is shown without its quotes.
TEST(LeaderboardLines, NumberedInTheOrderReceived) {
    EXPECT_EQ(leaderboardLines(R"([{"username":"player42","value":980},{"username":"b","value":"700"},)"
                               R"({"username":"c","value":5}])"),
              (std::vector<std::string>{"1. player42 - 980", "2. b - 700", "3. c - 5"}));
    // An empty list, an object in place of a list, a plain error text and an empty answer must all
    // end as no lines, so a failed request needs no separate handling before this call.
    EXPECT_TRUE(leaderboardLines("[]").empty());
    EXPECT_TRUE(leaderboardLines(R"({"username":"a","value":1})").empty()) << "not a list";
    EXPECT_TRUE(leaderboardLines("erro: not logged in").empty());
    EXPECT_TRUE(leaderboardLines("").empty());
    // An entry with a missing or null field keeps its line and its number, with nothing in the
    // field's place: hence the two spaces in "1.  - 3" and the bare dash at the end of the second
    // line.
    EXPECT_EQ(leaderboardLines(R"([{"value":3},{"username":null}])"), (std::vector<std::string>{"1.  - 3", "2.  - "}));
    // A score of 0 is written out like any other, not left blank.
    EXPECT_EQ(ownHighScoreLine("Your High Score", 0), "Your High Score: 0");
}

}  // namespace
}  // namespace stallora::account
