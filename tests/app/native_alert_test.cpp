/*
 * Exercises native alerts through the headless runtime: each test launches it, opens alerts,
 * answers them by script call, tap or key, and compares what the completions reported. The
 * completions append to one list of strings, so a single comparison checks who was answered, how,
 * with which button and in what order. The later tests go through the game's key handling, where
 * the back key or Escape opens the exit question and its answer decides whether the run quits.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/back_key.h"
#include "frame_fixture.h"
#include "platform/alert/native_alert.h"

namespace stallora::app {
namespace {

using platform::alert::AlertEvent;
using platform::alert::answerAlert;
using platform::alert::openAlerts;
using platform::alert::showAlert;

struct AlertTest : FrameTest {
    std::vector<std::string> heard;
    // Each entry reads who, action, index: the third button of alert "a" gives "a:clicked:3", a
    // cancelled "second" gives "second:cancelled:0". The name is captured by value because the
    // completion runs after this call has returned.
    platform::alert::AlertCompletion record(const std::string& who) {
        return [this, who](const AlertEvent& e) { heard.push_back(who + ":" + e.action + ":" + std::to_string(e.index)); };
    }
    // Where a button of the front-most alert is on the stage.
    platform::Point buttonCentre(int index) {
        // Needs an open alert, since the results of the lookup and the casts are used unchecked.
        // The newest alert is the last child of the "alerts" group, and searching inside that
        // child keeps an older alert's button of the same name from being found. Button names
        // count from 1.
        auto* alerts = find("alerts");
        auto* group = dynamic_cast<platform::Group*>(alerts);
        auto* view = dynamic_cast<platform::Group*>(&group->child(group->numChildren() - 1));
        return view->find("alertButton" + std::to_string(index))->contentBounds().centre();
    }
};

TEST_F(AlertTest, ButtonsAnswerWithTheirIndexFromTheScriptOrATap) {
    launch();
    showAlert("Title", "Message", {"One", "Two", "Three"}, record("a"));
    EXPECT_EQ(answerAlert(3), "");
    // The lambda runs on the spot: the second alert must be on the stage before its button has a
    // position to tap.
    auto centre = [&] {
        showAlert("Title", "Message", {"One", "Two"}, record("b"));
        return buttonCentre(2);
    }();
    rt().tap(centre.x, centre.y);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:clicked:3", "b:clicked:2"}));
    EXPECT_TRUE(openAlerts().empty());
    // The answered alert leaves the open list at once; the stage is looked at only after a step.
    rt().step(0);
    EXPECT_EQ(find("alert"), nullptr);
}

TEST_F(AlertTest, BadAnswersAreRefusedAndLeaveTheAlertOpen) {
    launch();
    EXPECT_EQ(answerAlert(1), "no alert is open");
    showAlert("EXIT", "Are You Sure?", {"Yes", "No"}, record("a"));
    struct Case {
        int index;
        // Buttons count from 1, so with two of them 0 and 3 are the nearest wrong answers on
        // either side.
        const char* error;
    } cases[] = {{0, "the alert \"EXIT\" has buttons 1 to 2"}, {3, "the alert \"EXIT\" has buttons 1 to 2"},
                 {-1, "the alert \"EXIT\" has buttons 1 to 2"}};
    for (const auto& c : cases) EXPECT_EQ(answerAlert(c.index), c.error) << c.index;
    EXPECT_EQ(openAlerts().size(), 1u);
    EXPECT_TRUE(heard.empty());
}

TEST_F(AlertTest, TheFrontMostAlertIsAnsweredAndTheBackKeyCancelsIt) {
    launch();
    showAlert("First", "", {"A"}, record("first"));
    showAlert("Second", "", {"A", "B"}, record("second"));
    // The back key takes "Second", the newer alert, and reports index 0, which no button has.
    // "First" is then the front-most, so the next answer reaches it.
    EXPECT_TRUE(rt().input.key("back", "down"));
    ASSERT_EQ(openAlerts().size(), 1u);
    EXPECT_EQ(openAlerts().front().title, "First");
    EXPECT_EQ(answerAlert(1), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"second:cancelled:0", "first:clicked:1"}));
}

TEST_F(AlertTest, ButtonListsAreKeptToOneToThree) {
    launch();
    // Five buttons are cut to the first three, and an empty list becomes a single "OK".
    showAlert("Many", "", {"1", "2", "3", "4", "5"});
    showAlert("None", "", {});
    auto open = openAlerts();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(open[1].buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(AlertTest, TheDialogIsModalAndShowsInTheDump) {
    launch();
    int behind = 0;
    auto target = platform::newRect(rt().sceneLayer(), 600, 400);
    // The comma expression counts the tap and then returns true.
    target->tapListener = [&](const platform::TapEvent&) { return ++behind, true; };
    rt().tap(200, 100);
    EXPECT_EQ(behind, 1);
    showAlert("EXIT", "Are You Sure?", {"Yes", "No"});
    rt().tap(200, 100);  // on the shade, outside the panel
    rt().tap(0, 0);      // on the panel
    EXPECT_EQ(behind, 1);
    auto alert = platform::dumpNode(*find("alert"));
    EXPECT_EQ(alert["kind"], "alert");
    EXPECT_EQ(alert["title"], "EXIT");
    EXPECT_EQ(alert["message"], "Are You Sure?");
    EXPECT_EQ(alert["buttons"], nlohmann::json({"Yes", "No"}));
}

TEST_F(AlertTest, ACompletionOfALeftSceneNeverRuns) {
    launch();
    {
        // The alert is shown while the current scene's scope is the owner, which ties its
        // completion to that scene. Leaving for "login" drops the completion but not the dialog.
        platform::OwnerScope scene(rt().scenes.currentScope());
        showAlert("Later", "", {"OK"}, record("splash"));
    }
    rt().scenes.gotoScene("login");
    rt().step(0);
    EXPECT_EQ(answerAlert(1), "");  // the dialog still closes
    EXPECT_TRUE(heard.empty());
}

TEST_F(FrameTest, TheBackKeyAsksToExitOnlyOnAndroid) {
    struct Case {
        const char* key;
        const char* phase;
        bool handled;
    } keys[] = {{"back", "down", true}, {"back", "up", false}, {"a", "down", false}, {"return", "down", false}};
    // Only "back" going down is handled. Cancelling every open alert after each row lets the next
    // row count from zero.
    launch("android-16x9");
    for (const auto& k : keys) {
        EXPECT_EQ(onKeyEvent({k.key, k.phase}), k.handled) << k.key << " " << k.phase;
        EXPECT_EQ(openAlerts().size(), k.handled ? 1u : 0u) << k.key << " " << k.phase;
        while (!openAlerts().empty()) platform::alert::cancelAlert(openAlerts().back().id);
    }

    // "No" leaves the screen as it was; "Yes" ends the run with status 0. The loading picture
    // stands still for a second (the splash fades all the time).
    rt().scenes.gotoScene("loadlevel");
    // Lets the scene change take place before the tree is dumped for comparison.
    rt().step(0);
    auto before = tree();
    EXPECT_TRUE(rt().input.key("back", "down"));
    ASSERT_EQ(openAlerts().size(), 1u);
    EXPECT_EQ(openAlerts()[0].title, "EXIT");
    EXPECT_EQ(openAlerts()[0].message, "Are You Sure?");
    EXPECT_EQ(openAlerts()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(answerAlert(2), "");
    rt().step(16);
    EXPECT_FALSE(rt().quitRequested());
    EXPECT_EQ(tree(), before);

    rt().input.key("back", "down");
    EXPECT_EQ(answerAlert(1), "");
    EXPECT_TRUE(rt().quitRequested());
    EXPECT_EQ(rt().exitCode(), 0);

    launch("iphone");
    EXPECT_FALSE(rt().input.key("back", "down"));
    EXPECT_TRUE(openAlerts().empty());
}

TEST_F(FrameTest, EscapeInADesktopWindowAsksToExitOnEveryDevice) {
    for (const char* device : {"iphone", "ipad", "simulator", "android-16x9"}) {
        SCOPED_TRACE(device);
        // The last argument asks for a window, so that key events can come through SDL's queue.
        launch(device, false, true, true);
        ASSERT_TRUE(rt().hasWindow());
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        // SDL copies the event into its queue, so the same struct can be changed to the key's
        // release and pushed again. Down and up together must open just one alert.
        SDL_PushEvent(&key);
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
        EXPECT_TRUE(rt().pumpEvents());
        ASSERT_EQ(openAlerts().size(), 1u);
        EXPECT_EQ(openAlerts()[0].title, "EXIT");
        EXPECT_EQ(answerAlert(2), "");  // "No": the game plays on
        rt().step(16);
        EXPECT_FALSE(rt().quitRequested());
    }
}

}  // namespace
}  // namespace stallora::app
