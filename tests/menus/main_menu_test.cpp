// The main menu as a player meets it: the falling food, the tilt, the notice, the music, the
// sound button, the buttons and logos, and the records it mends.
#include <filesystem>
#include <fstream>

#include "common/dump_boxes.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "menus_fixture.h"
#include "platform/display/sprite.h"
#include "platform/controls/button.h"
#include "platform/display/dump.h"
#include "platform/display/text.h"
#include "scenes/menus/main_menu.h"
#include "scenes/menus/main_menu_layout.h"
#include "scenes/menus/menu_sounds.h"
#include "scenes/menus/sound_button.h"

namespace stallora::menus {
namespace {

using platform::Millis;

// Adds to the menu fixture what these tests ask for again and again. The helpers look things up
// afresh on each call, so they follow the scene that is current at that moment.
class MainMenuTest : public MenusTest {
protected:
    // Gives the current scene as a MainMenu, so call it only while that scene is the menu. After a
    // tap followed by a step the menu may already have been left; then only the scene's name and
    // the found nodes can be asked.
    MainMenu& menu() {
        auto* m = dynamic_cast<MainMenu*>(rt().scenes.current());
        EXPECT_NE(m, nullptr) << rt().scenes.currentName();
        return *m;
    }
    // Counts the children of the "food" group by name; an empty kind counts them all, since the
    // comparison is then skipped. No group at all gives 0, so the count still works once the play
    // button has taken the whole menu off.
    int foodCount(const std::string& kind = "") {
        auto* food = dynamic_cast<platform::Group*>(find("food"));
        if (!food) return 0;
        int n = 0;
        for (const auto& piece : food->children()) n += kind.empty() || piece->name == kind;
        return n;
    }
    // Replaces the whole file in the documents folder. The stream is a temporary, so the file is
    // closed and complete when the statement ends, ready for the next enter(). Write the records
    // first and enter the menu afterwards.
    void writeDocument(const std::string& name, const std::string& text) {
        std::ofstream(docs_.path() / name) << text;
    }
    // Counts the recorder's entries where both file and action match, so a streamed start of a
    // file is told apart from other actions on it. It sees only what was recorded since the last
    // audio().clear().
    int countPlayed(const std::string& file, const std::string& action) {
        int n = 0;
        for (const auto& e : audio().entries()) n += e.file == file && e.action == action;
        return n;
    }
};

TEST_F(MainMenuTest, FoodFallsAtMostOneCrabThreeShrimpsAndThreeClamsWhateverTheSeed) {
    launch("android-16x9");
    for (std::uint64_t seed : {1u, 2u, 7u, 42u, 1234u, 99999u}) {
        SCOPED_TRACE(seed);
        // Seeded before the menu is entered, so the drops of this round come from a known start
        // and a failing seed, named by the trace, can be run again.
        game::seedGameRandom(seed);
        enter("mainmenu");
        // The whole run of drops in one go: 100 ticks of 500 ms make 50,000 ms of game time.
        rt().advance(DropTiming::kEveryMs * DropTiming::kTicks);
        EXPECT_EQ(menu().food().ticks(), DropTiming::kTicks);
        // The three limits add up to seven pieces, however many ticks ask for one. They are upper
        // bounds because a seed may ask for fewer.
        EXPECT_LE(foodCount("crab"), 1);
        EXPECT_LE(foodCount("shrimp"), 3);
        EXPECT_LE(foodCount("clam"), 3);
        // The total over all names must equal the sum of the three kinds, which shows that no
        // piece of another name has slipped in.
        EXPECT_EQ(foodCount(), foodCount("crab") + foodCount("shrimp") + foodCount("clam"));
        // The drops end by themselves after 100 ticks; the food stays.
        int before = foodCount();
        // Time for ten more ticks at 500 ms, so a drop timer that went on running would show in
        // both the tick count and the food count.
        rt().advance(5000);
        EXPECT_EQ(menu().food().ticks(), DropTiming::kTicks);
        EXPECT_EQ(foodCount(), before);
        // Goes to another scene, so that the next seed starts with a new entry to the menu and not
        // with the food already lying here.
        enter("loadlevel");
    }
}

TEST_F(MainMenuTest, EveryDrawAskingForFoodStillGivesOnlySevenPieces) {
    launch("iphone");
    // Every tick draws a piece (r, x, side, down): crabs first, then shrimps, then clams.
    auto random = std::make_unique<platform::ScriptedRandom>();
    // Pushes four numbers a tick, 400 in all. The first of each four is 5 for ticks 0 to 49, 20
    // for ticks 50 to 74 and 50 for ticks 75 to 99; the other three stay the same.
    for (int tick = 0; tick < DropTiming::kTicks; ++tick) random->push({tick < 50 ? 5 : tick < 75 ? 20 : 50, 240, 250, 1});
    // The game takes over the script here, so it must be filled before this line; the local
    // pointer is empty afterwards.
    game::setGameRandom(std::move(random));
    enter("mainmenu");
    // Stops one millisecond short of the first tick, so that the single millisecond advanced below
    // is what brings the first piece.
    rt().advance(DropTiming::kEveryMs - 1);
    EXPECT_EQ(foodCount(), 0) << "the first drop comes after 500 ms";
    rt().advance(1);
    EXPECT_EQ(foodCount("crab"), 1);
    rt().advance(DropTiming::kEveryMs * (DropTiming::kTicks - 1));
    EXPECT_EQ(foodCount("crab"), 1);
    EXPECT_EQ(foodCount("shrimp"), 0) << "the scripted draws asked for crabs until tick 50";
    // The random source belongs to the game and not to this test. Seeding it anew replaces the
    // script, so that later tests don't draw from what is left of it.
    game::seedGameRandom(0);
}

TEST_F(MainMenuTest, ANewPieceIsThrownFromAboveTheScreenAsADynamicBody) {
    launch("android-16x9");  // content area 570 × 320
    // A shrimp at content x 200, thrown left as fast as a throw goes, and down as fast.
    game::setGameRandom(std::make_unique<platform::ScriptedRandom>(std::initializer_list<int>{20, 200, 500, 1000}));
    enter("mainmenu");
    // Exactly one tick, so there is one piece, and the script's four numbers are enough for it.
    rt().advance(DropTiming::kEveryMs);
    ASSERT_EQ(foodCount("shrimp"), 1);
    auto* piece = dynamic_cast<platform::Group*>(find("food"))->children().front().get();
    auto& world = menu().world();
    auto body = world.bodyOf(*piece);
    ASSERT_TRUE(world.valid(body));
    EXPECT_EQ(world.type(body), platform::physics::BodyType::Dynamic);
    // It has had one step of the world (1/60 s) since it was thrown from 100 above the top edge.
    // Starting there it overlaps the ceiling (its bottom lies 110 above the edge), which pushes it
    // further down.
    EXPECT_NEAR(world.position(body).x, 200 - 285 - 250 / 60.0, 0.5);
    // The stage has its origin in the centre and y grows downwards, so the top edge is at -160.
    // From -260, one step at 1000 a second adds 16.7, giving -243.3 as the least. Likewise content
    // x 200 is -85 on the stage, and a step at -250 a second brings it to about -89.2.
    EXPECT_GE(world.position(body).y, -160 - 100 + 1000 / 60.0);
    EXPECT_NEAR(world.linearVelocity(body).x, -250, 0.5);
    // A lower bound and not an equality: gravity and the push from the ceiling both act downwards,
    // so they can only add to the thrown speed.
    EXPECT_GE(world.linearVelocity(body).y, 1000);
    // The walls keep it on the screen while it bounces about.
    rt().advance(10000);
    // Ten seconds of bouncing later, the same body is read again. The slack of 10 on three sides
    // matches the gap between the screen's edges and the inner faces of the walls.
    auto p = world.position(body);
    EXPECT_GE(p.x, -285 - 10);
    EXPECT_LE(p.x, 285 + 10);
    // Nothing is asked about the top: the ceiling lies well above the screen, so a piece may be
    // out of sight up there and still be inside the walls.
    EXPECT_LE(p.y, 160 + 10);
    game::seedGameRandom(0);
}

TEST_F(MainMenuTest, TiltReadingsSetTheWorldsGravity) {
    launch();
    enter("mainmenu");
    EXPECT_DOUBLE_EQ(menu().world().gravity().x, 0);
    EXPECT_NEAR(menu().world().gravity().y, 9.8, 1e-6) << "before any reading";
    EXPECT_DOUBLE_EQ(rt().tilt.rate(), 100);
    // A reading and the gravity it must give. The rows follow gx = -9.8 * y and gy = -x, so the
    // two axes are swapped and only one is scaled: the reading (0.5, -0.5) gives (4.9, -0.5).
    struct Case {
        double x, y, gx, gy;
    } readings[] = {{0, 0, 0, 0}, {0, 1, -9.8, 0}, {-1, 0, 0, 1}, {0.5, -0.5, 4.9, -0.5}};
    for (const auto& r : readings) {
        rt().tilt.setScriptedReading(r.x, r.y);
        rt().advance(50);  // a reading every 10 ms
        EXPECT_NEAR(menu().world().gravity().x, r.gx, 1e-5) << r.x << " " << r.y;
        EXPECT_NEAR(menu().world().gravity().y, r.gy, 1e-5) << r.x << " " << r.y;
    }
    // Leaving by a button unregisters the tilt: the next screen's readings reach no world.
    EXPECT_EQ(rt().tilt.listeners.size(), 1u);
    tapOn("shop");
    EXPECT_EQ(rt().tilt.listeners.size(), 0u);
}

TEST_F(MainMenuTest, TheNoticeShowsOnceOnAnAndroidInstallation) {
    launch("android-16x9");
    enter("mainmenu");
    auto alerts = platform::alert::openAlerts();
    // Asserted, not just expected, because the lines below index the first alert and would read
    // past the end of an empty list.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "");
    EXPECT_EQ(alerts[0].message, noticeText("en"));
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
    // Saved before the player answers.
    EXPECT_EQ(game::loadTable(game::kAlertFile)->dump(), R"({"isDialogShow":true})");
    EXPECT_EQ(platform::alert::answerAlert(1), "");
    enter("loadlevel");
    enter("mainmenu");
    EXPECT_TRUE(platform::alert::openAlerts().empty()) << "a second visit shows no notice";

    // A fresh installation shows it again, in its language.
    std::filesystem::remove(docs_.path() / game::kAlertFile);
    // Only the alert record was removed, and that alone makes the notice come back. The language
    // is written before the menu is entered, so the notice and its button can both follow it.
    writeDocument(game::kLanguageFile, R"({"lang": "zhcn"})");
    enter("loadlevel");
    enter("mainmenu");
    alerts = platform::alert::openAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, noticeText("zhcn"));
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"确 定"});
}

TEST_F(MainMenuTest, NoNoticeInTheZarvikEditionOrOffAndroid) {
    struct Case {
        const char* device;
        bool zarvik;
    } cases[] = {{"android-16x9", true}, {"iphone", false}, {"ipad", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // All the cases share one documents folder, so the record of the case before must go.
        // Otherwise a missing notice could simply mean that it had been shown already.
        std::filesystem::remove(docs_.path() / game::kAlertFile);
        launch(c.device, c.zarvik);
        enter("mainmenu");
        EXPECT_TRUE(platform::alert::openAlerts().empty());
        // The record is made all the same, and stays false.
        EXPECT_EQ(game::loadTable(game::kAlertFile)->dump(), R"({"isDialogShow":false})");
        auto* label = dynamic_cast<platform::Text*>(find("specialEdition"));
        // Checked in both directions: the label must be there in the zarvik case and must be
        // missing in the two others.
        EXPECT_EQ(label != nullptr, c.zarvik);
        if (label) {
            EXPECT_EQ(label->text(), "Speical Edition");
        }
    }
}

TEST_F(MainMenuTest, TheMusicStartsASecondLaterOnlyWhenTheMenuIsStillShown) {
    launch();
    enter("mainmenu");
    // The delay is 1000 ms. Stopping at 999 and then going one further pins the start to the exact
    // millisecond.
    rt().advance(999);
    EXPECT_EQ(countPlayed(kMenuMusic, "stream"), 0);
    rt().advance(1);
    ASSERT_EQ(countPlayed(kMenuMusic, "stream"), 1);
    // This refers to an entry in the recorder's list, so it is read in full before the tap below
    // adds more sounds. The count asserted above makes sure that there is a last entry.
    const auto& start = audio().entries().back();
    EXPECT_EQ(start.time, rt().clock.now());
    EXPECT_EQ(start.channel, 1);
    EXPECT_EQ(start.loops, -1);
    EXPECT_TRUE(audio().isChannelPlaying(1));
    // Leaving stops the channel.
    tapOn("leaderboard");
    EXPECT_FALSE(audio().isChannelPlaying(1));

    // Left within its first second: the music never starts, then or later.
    audio().clear();
    enter("mainmenu");
    // Leaves after 600 ms, while the start of the music is still pending. The 3000 ms that follow
    // on the other screen go far beyond the moment it was due, so a start that had not been called
    // off would be recorded.
    rt().advance(600);
    tapOn("language");
    EXPECT_EQ(rt().scenes.currentName(), "language");
    rt().advance(3000);
    EXPECT_EQ(countPlayed(kMenuMusic, "stream"), 0);
}

TEST_F(MainMenuTest, TheSoundButtonShowsItsFourFramesAndSetsTheMasterVolume) {
    launch();
    enter("mainmenu");
    auto* button = dynamic_cast<platform::Sprite*>(find("sound"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->sheetFrame(), kSoundOn);
    // Copied once and used for every touch below. The menu entered later shows its button at the
    // same place, and only the node has to be looked up again.
    auto c = button->contentBounds().centre();
    audio().clear();
    rt().touchBegin(c.x, c.y);
    EXPECT_EQ(button->sheetFrame(), kSoundOnPressed);
    EXPECT_EQ(audio().played(), std::vector<std::string>{"sound/tapsound.mp3"});
    rt().touchMove(c.x + 100, c.y);  // moves do nothing; the button keeps the touch
    EXPECT_EQ(button->sheetFrame(), kSoundOnPressed);
    // Letting go 100 units to the side still switches the sound. What counts is that the touch
    // began on the button, not where it ends.
    rt().touchEnd(c.x + 100, c.y);
    EXPECT_EQ(button->sheetFrame(), kSoundOff);
    EXPECT_FALSE(game::globals().sound);
    EXPECT_EQ(audio().volume(), 0);

    audio().clear();
    rt().touchBegin(c.x, c.y);
    EXPECT_EQ(button->sheetFrame(), kSoundOffPressed);
    EXPECT_TRUE(audio().played().empty()) << "silent while off";
    // A cancelled touch counts as a release: the sound is switched just as by lifting the finger,
    // and the button doesn't stay stuck in its pressed frame.
    rt().input.cancelTouch();
    EXPECT_EQ(button->sheetFrame(), kSoundOn);
    EXPECT_TRUE(game::globals().sound);
    EXPECT_EQ(audio().volume(), 1);
    // The tap sound comes at a different moment in each direction. Switching off, it plays on the
    // press, while there is still sound; switching on, it plays only once the volume is back.
    EXPECT_EQ(audio().played(), std::vector<std::string>{"sound/tapsound.mp3"});

    // The flag holds across visits: off stays off on the next menu.
    rt().tap(c.x, c.y);
    enter("loadlevel");
    enter("mainmenu");
    EXPECT_EQ(dynamic_cast<platform::Sprite*>(find("sound"))->sheetFrame(), kSoundOff);
    // The flag belongs to the game's globals and outlives this menu, so it is put back on for
    // whatever runs next.
    game::setSound(true);
}

TEST_F(MainMenuTest, TheButtonsLeadToTheirScreensAfterTheTapSound) {
    // The edition matters only in the two rows for the play button, which lead to different level
    // screens: levelselect with zarvik and new_levelselect without.
    struct Case {
        const char* button;
        bool zarvik;
        const char* scene;
    } cases[] = {
        {"play", false, "new_levelselect"}, {"play", true, "levelselect"}, {"shop", false, "new_shop"},
        {"leaderboard", false, "leaderboard"}, {"language", false, "language"}, {"setup", false, "setup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.zarvik ? " (zarvik)" : ""));
        launch("iphone", c.zarvik);
        game::seedGameRandom(3);
        enter("mainmenu");
        // Six ticks at 500 ms. With the fixed seed the same food falls in each case, so the
        // clearing checked below has something to clear.
        rt().advance(3000);  // some food has fallen
        audio().clear();
        auto* button = find(c.button);
        ASSERT_NE(button, nullptr);
        auto centre = button->contentBounds().centre();
        // Taken before the tap, since the check below is on the difference: exactly one frame
        // listener must go, and the others must stay.
        std::size_t frameListeners = rt().frames.size();
        // Uses tap() directly and not tapOn(), which also steps the runtime. Without the step the
        // scene change is still pending, so menu() can be asked what the button did before the
        // menu goes.
        rt().tap(centre.x, centre.y);
        // Before the change: the food is gone from the screen and the world, the dance stopped.
        EXPECT_EQ(foodCount(), 0);
        EXPECT_EQ(menu().world().bodyCount(), 6u) << "the two logos and the four walls";
        EXPECT_EQ(rt().frames.size(), frameListeners - 1) << "the dance's listener";
        EXPECT_EQ(rt().tilt.listeners.size(), 0u);
        // The play button takes the whole menu off at once.
        EXPECT_EQ(find("background") == nullptr, std::string(c.button) == "play");
        EXPECT_EQ(audio().played().front(), "sound/tapsound.mp3");
        // A step of no time is enough to carry out the pending change; the clock need not move for
        // a scene to change.
        rt().step(0);
        EXPECT_EQ(rt().scenes.currentName(), c.scene);
    }
}

TEST_F(MainMenuTest, TheLogosOpenTheirPagesAndTheMenuStays) {
    struct Case {
        // The developer's logo opens another page on the Android profile than on the iPhone; the
        // partner's page is the same on both.
        const char* device;
        const char* developer;
    } cases[] = {{"iphone", "http://127.0.0.1:8787/developer"}, {"android-16x9", "http://127.0.0.1:8787/developer/market"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        launch(c.device);
        // The list of opened pages is shared by the whole process, so it is emptied for each case.
        // Otherwise the second device would also see the pages of the first.
        platform::services::webPages().reset();
        enter("mainmenu");
        while (!platform::alert::openAlerts().empty()) platform::alert::answerAlert(1);
        audio().clear();
        tapOn("developerLogo");
        tapOn("partnerLogo");
        EXPECT_EQ(platform::services::webPages().opened(),
                  (std::vector<std::string>{c.developer, "http://127.0.0.1:8787/partner"}));
        EXPECT_EQ(audio().played(), (std::vector<std::string>{"sound/tapsound.mp3", "sound/tapsound.mp3"}));
        EXPECT_EQ(rt().scenes.currentName(), "mainmenu");
        // The logos and the four walls are static bodies the food lands on.
        auto& world = menu().world();
        for (const char* name : {"developerLogo", "partnerLogo", "floor", "ceiling", "leftWall", "rightWall"}) {
            auto body = world.bodyOf(*find(name));
            ASSERT_TRUE(world.valid(body)) << name;
            EXPECT_EQ(world.type(body), platform::physics::BodyType::Static) << name;
        }
    }
}

TEST_F(MainMenuTest, TheWallsLieJustOutsideTheScreen) {
    launch("android-16x9");  // 570 × 320
    enter("mainmenu");
    // Centres and sizes. The floor's centre at 175 is half the height (160), a gap of 10 and half
    // its thickness (5); the side walls at 300 are 285 + 10 + 5. The ceiling's lower face is at
    // -270, above the height of -260 where food starts. The side walls are three screens high,
    // from -480 to 480, so they also enclose the space above the screen.
    struct Case {
        const char* name;
        double x, y, width, height;
    } walls[] = {{"floor", 0, 175, 570, 10}, {"ceiling", 0, -275, 570, 10},
                 {"rightWall", 300, 0, 10, 960}, {"leftWall", -300, 0, 10, 960}};
    for (const auto& w : walls) {
        auto b = find(w.name)->contentBounds();
        EXPECT_EQ(b.centre().x, w.x) << w.name;
        EXPECT_EQ(b.centre().y, w.y) << w.name;
        EXPECT_EQ(b.width(), w.width) << w.name;
        EXPECT_EQ(b.height(), w.height) << w.name;
    }
}

TEST_F(MainMenuTest, TheTotalsShowTheSettingsRecordRightAligned) {
    launch();
    writeDocument(game::kSettingsFile, R"({"totalScore": 123456, "point": 789, "submittedHighScore": 0,
                                           "fbusername": "", "needBackup": false})");
    writeDocument(game::kLanguageFile, R"({"lang": "zhtw"})");
    enter("mainmenu");
    struct Case {
        const char* panel;
        const char* label;
        const char* value;
    } panels[] = {{"totalScore", "總分數", "123456"}, {"credits", "金幣", "789"}};
    for (const auto& p : panels) {
        auto* panel = dynamic_cast<platform::Group*>(find(p.panel));
        ASSERT_NE(panel, nullptr);
        auto* value = dynamic_cast<platform::Text*>(panel->find("value"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text(), p.value);
        // The value's right edge sits at the panel's right inset, whatever its width.
        EXPECT_NEAR(value->contentBounds().xMax, panel->contentBounds().xMax - MainMenuLayout::kPanelInset, 0.5);
        // The value is found by its name, but the label only by its words, so all the texts in the
        // panel are gone through and one match is enough.
        bool hasLabel = false;
        for (const auto& child : panel->children())
            if (auto* t = dynamic_cast<platform::Text*>(child.get())) hasLabel |= t->text() == p.label;
        EXPECT_TRUE(hasLabel) << p.label;
    }
    EXPECT_EQ(game::globals().textFontName, "Helvetica") << "a Chinese menu takes the Chinese fonts";
}

TEST_F(MainMenuTest, AnyTotalUpToTheLargestReadsWholeBesideItsLabel) {
    using ::stallora::testing::dumpedBox;
    using ::stallora::testing::DumpedBox;
    // The totals grow until the width no longer holds them. The last two rows use the largest and
    // the smallest signed 64-bit number. One long value is enough for a row not to fit, as with
    // 1234567 beside 12, because the two panels share a width.
    struct Case {
        const char* total;
        const char* credits;
        bool fitsAsItIs;  // both values at their own size in panels of their own width
    } cases[] = {
        {"0", "0", true},
        {"999999", "789", true},
        {"1234567", "12", false},
        {"123456789", "123456789", false},
        {"9223372036854775807", "9223372036854775807", false},
        {"-9223372036854775808", "5", false},
    };
    for (const char* device : {"iphone", "android-16x9", "ipad"}) {
        launch(device);
        for (const char* lang : {"en", "zhtw"}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(device) + " " + lang + " " + c.total + " " + c.credits);
                // The digits go into the JSON as they stand, unquoted and without passing through
                // a number here, so the text on the screen can be compared digit for digit with
                // the case.
                writeDocument(game::kSettingsFile, std::string(R"({"totalScore": )") + c.total + R"(, "point": )" +
                                                       c.credits + "}");
                writeDocument(game::kLanguageFile, std::string(R"({"lang": ")") + lang + R"("})");
                enter("mainmenu");
                // One picture of the whole stage serves both panels. The panel pointers below
                // point into it, so it has to outlive the loop.
                nlohmann::json dump = platform::dumpNode(rt().stage());
                const double smallButtonsRight = MainMenuLayout::kSmallButtonX + MainMenuLayout::kSmallButtonSize / 2;
                std::vector<double> widths;
                for (const auto& [id, value] : {std::pair{"totalScore", c.total}, {"credits", c.credits}}) {
                    SCOPED_TRACE(id);
                    const nlohmann::json* panel = ::stallora::testing::findDumpedNode(dump, id);
                    ASSERT_NE(panel, nullptr);
                    // Optional, so that a part missing from the panel fails the assertion after
                    // the loop and is not measured as an empty box.
                    std::optional<DumpedBox> shade, label, shown;
                    for (const auto& child : (*panel)["children"]) {
                        DumpedBox box = dumpedBox(child);
                        // The order of the tests matters: the value is a text too, so it must be
                        // recognised by its key before the remaining text is taken for the label.
                        if (box.kind == "rect") shade = box;
                        else if (box.key == "value") shown = box;
                        else if (box.kind == "text") label = box;
                    }
                    ASSERT_TRUE(shade && label && shown);
                    EXPECT_EQ(shown->text, value);
                    // The value sits inside its panel, right of its label with a gap.
                    EXPECT_GE(shown->bounds.xMin, label->bounds.xMax + MainMenuLayout::kPanelValueGap - 0.5);
                    EXPECT_LE(shown->bounds.xMax, shade->bounds.xMax - MainMenuLayout::kPanelInset + 0.5);
                    EXPECT_GE(label->bounds.xMin, shade->bounds.xMin);
                    // The panel keeps its right edge, and stays clear of the buttons at the left.
                    EXPECT_NEAR(shade->bounds.xMax, MainMenuLayout::kPanelRight, 0.5);
                    EXPECT_GT(shade->bounds.xMin, smallButtonsRight);
                    widths.push_back(shade->bounds.width());
                    // The font size is read from the live node and not from the dump. A long value
                    // may be set smaller, but never below the smallest size; one that fits must
                    // keep the full size.
                    auto* text = dynamic_cast<platform::Text*>(dynamic_cast<platform::Group*>(find(id))->find("value"));
                    ASSERT_NE(text, nullptr);
                    EXPECT_GE(text->style().size, MainMenuLayout::kPanelValueMinSize);
                    if (c.fitsAsItIs) {
                        EXPECT_EQ(text->style().size, MainMenuLayout::kPanelValueSize);
                    }
                }
                ASSERT_EQ(widths.size(), 2u);
                EXPECT_EQ(widths[0], widths[1]) << "the two panels share one width";
                if (c.fitsAsItIs) {
                    EXPECT_EQ(widths[0], MainMenuLayout::kPanelWidth);
                }
                // Leaves the menu, so that the next case enters it anew and the records written
                // for that case are read.
                enter("loadlevel");
            }
        }
    }
}

TEST_F(MainMenuTest, TheMenuMendsTheLanguageRecordAndSavesOnlyWhenItMust) {
    // A missing or null language becomes zhtw, while a value that is there but not known becomes
    // en, be it a number, a list or the right letters in capitals. A known one is kept along with
    // the record's other fields. The expected texts list the keys in alphabetical order, as the
    // JSON library writes them.
    struct Case {
        const char* saved;
        const char* after;
        const char* playLabel;
    } cases[] = {
        {R"({})", R"({"lang":"zhtw"})", "開 始"},
        {R"({"lang": null})", R"({"lang":"zhtw"})", "開 始"},
        {R"({"lang": "fr"})", R"({"lang":"en"})", "Play Now"},
        {R"({"lang": 5})", R"({"lang":"en"})", "Play Now"},
        {R"({"lang": true})", R"({"lang":"en"})", "Play Now"},
        {R"({"lang": ["zhtw"]})", R"({"lang":"en"})", "Play Now"},
        {R"({"lang": ""})", R"({"lang":"en"})", "Play Now"},
        {R"({"lang": "ZHTW"})", R"({"lang":"en"})", "Play Now"},
        {R"({"lang": "zhcn", "kept": 1})", R"({"kept":1,"lang":"zhcn"})", "开 始"},
    };
    launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        writeDocument(game::kLanguageFile, c.saved);
        enter("mainmenu");
        EXPECT_EQ(savedLanguage(), c.after);
        auto* play = dynamic_cast<platform::controls::Button*>(find("play"));
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->label(), c.playLabel);
        enter("loadlevel");
    }
}

TEST_F(MainMenuTest, ChoosingALanguageFromTheMenuComesBackInIt) {
    launch();
    enter("mainmenu");
    tapOn("language");
    tapOn("zhtwButton");
    EXPECT_EQ(rt().scenes.currentName(), "loadmainmenu");
    // The loading screen passes on to the menu by itself within this second; no tap is needed.
    rt().advance(1000);
    ASSERT_EQ(rt().scenes.currentName(), "mainmenu");
    EXPECT_EQ(dynamic_cast<platform::controls::Button*>(find("play"))->label(), "開 始");
}

TEST_F(MainMenuTest, RilvaDancesFromTheClockOfTheApp) {
    launch();
    rt().advance(2000);  // the app has run for two seconds before the menu
    enter("mainmenu");
    auto* rilva = dynamic_cast<platform::Group*>(find("rilva"));
    ASSERT_NE(rilva, nullptr);
    EXPECT_EQ(rilva->numChildren(), 12u) << "one picture per attachment";
    auto* hand = rilva->find("hand_l");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(dynamic_cast<platform::Image*>(hand)->file, "images/rilva/hand_l.png");
    rt().advance(16);
    // The first frame counts from the app's start.
    EXPECT_NEAR(menu().dance().danceClock(), rt().clock.now() / 1000.0, 1e-9);
    // Copies the coordinates, because the dance moves the same node and the pointer would later
    // show only the new place.
    platform::Point before{hand->x, hand->y};
    rt().advance(500);
    EXPECT_NEAR(menu().dance().danceClock(), rt().clock.now() / 1000.0, 1e-9);
    // The straight-line distance between the two places, so a move in either direction counts;
    // more than one unit rules out rounding.
    EXPECT_GT(std::hypot(hand->x - before.x, hand->y - before.y), 1) << "the hand moves with the dance";
    // Left of the centre, near the bottom of the stage.
    auto b = rilva->contentBounds();
    EXPECT_LT(b.centre().x, 0);
    EXPECT_GT(b.yMax, 120);
    EXPECT_LE(b.yMax, 160);
}

TEST_F(MainMenuTest, TheBannerShowsWhenAdsAreOn) {
    launch();
    // Drops the lines logged during the launch, so that only the menu's own call for the banner is
    // counted.
    lines_.clear();
    enter("mainmenu");
    EXPECT_EQ(countLines("showAd"), 1);
    // The second launch is the zarvik edition, where entering the same menu must ask for no banner
    // at all.
    launch("iphone", true);
    lines_.clear();
    enter("mainmenu");
    EXPECT_EQ(countLines("showAd"), 0);
}

TEST_F(MainMenuTest, LeavingCleansEverythingTheMenuMade) {
    launch();
    game::globals().have_ads = false;  // the banner outlives screens on purpose
    // The counts are taken on the scene that the test returns to at the end. Its own nodes and
    // timers are then on both sides of the comparison, and a difference can only come from the
    // menu's visit.
    enter("loadlevel");
    std::size_t nodes = platform::liveNodeCount();
    std::size_t timers = rt().timers.count();
    enter("mainmenu");
    // Long enough for ten food ticks and for the music to start after its second, so there are
    // bodies, nodes and timers to clean up.
    rt().advance(5000);
    enter("loadlevel");
    rt().step(0);
    EXPECT_EQ(platform::liveNodeCount(), nodes);
    EXPECT_EQ(rt().timers.count(), timers);
    EXPECT_EQ(rt().tilt.listeners.size(), 0u);
}

}  // namespace
}  // namespace stallora::menus
