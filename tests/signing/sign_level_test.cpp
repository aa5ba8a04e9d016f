// The scene "signlevel" driven by touches in virtual time: the book's road and the comb by
// finger, the draw order, pause, the end into the results, restart and exit.
#include <nlohmann/json.hpp>

#include "platform/display/dump.h"
#include "scenes/level/results_overlay.h"
#include "sign_level_fixture.h"

namespace stallora::signing::testing {
namespace {

// Walks the dumped tree parent first, then its children in their stored order, so a name's index
// in `out` is its place in the drawing order. A node without a name adds nothing itself, but its
// children are still visited.
void drawOrder(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.contains("name")) out.push_back(node["name"]);
    if (node.contains("children"))
        for (const auto& child : node["children"]) drawOrder(child, out);
}

// The global is set to another level before entering, so the 6 can only come from the scene's own
// entry.
TEST_F(SignLevelTest, EnteringMakesItLevelSixWhateverTheGlobalHeld) {
    game::globals().level = 3;
    enter();
    EXPECT_EQ(game::globals().level, 6);
    EXPECT_EQ(text("timeValue"), "60");
    EXPECT_EQ(text("scoreValue"), "0");
    EXPECT_EQ(text("scoreLabel"), "Score");
    EXPECT_EQ(text("timeLabel"), "Time");
    // The music is read as the last recorded audio entry, so the check also demands that no other
    // sound is started after it on entry.
    const auto& music = rt->recordedAudio()->entries().back();
    EXPECT_EQ(music.action, "stream");
    EXPECT_EQ(music.file, "sound/street_rest.mp3");
    EXPECT_EQ(music.channel, 1);
    EXPECT_EQ(music.loops, -1);
}

// The language is read from a saved table, so it must be on disk before enter() starts the
// runtime.
TEST_F(SignLevelTest, TheChineseScoreLineUsesHelvetica) {
    const std::vector<std::array<std::string, 3>> cases{
        {"zhtw", "得 分", "時 間"}, {"zhcn", "得 分", "时 间"}};
    for (const auto& [lang, score, time] : cases) {
        SCOPED_TRACE(lang);
        // Fresh globals keep the fonts set for the first language from satisfying the checks for
        // the second.
        game::globals() = game::Globals{};
        game::Record language = game::newLanguageRecord();
        language["lang"] = lang;
        ASSERT_TRUE(game::saveTable(language, game::kLanguageFile));
        enter();
        EXPECT_EQ(text("scoreLabel"), score);
        EXPECT_EQ(text("timeLabel"), time);
        EXPECT_EQ(game::globals().numberFontName, "Helvetica");
        EXPECT_EQ(game::globals().textFontName, "Helvetica");
        // Ends this round's runtime before the next language is saved and entered, so no scene
        // carries over.
        rt.reset();
    }
}

// Compares positions in a dump of the whole stage, taken right after entering, with the clock not
// yet moved.
TEST_F(SignLevelTest, TheTableTopIsDrawnBackToFrontWithTheBubblesAboveIt) {
    enter();
    std::vector<std::string> names;
    drawOrder(platform::dumpStage(kSignLevelScene, rt->clock.now(), rt->stage())["root"], names);
    // Gives the index of a name's first appearance. A name absent from the dump gives
    // names.size(), which is larger than any real index.
    auto at = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) - names.begin();
    };
    const std::vector<std::string> backToFront{
        "background", "guestG", "guestB", "guestC", "guestE", "guestF", "guestH", "guestD", "rilva", "pileArea",
        "zone_table0", "scoreline", "logo", "zone_board", "plate", "zone_plate", "cock", "comb", "pileBook",
        "boardBook", "doneBook", "stamp", "hairSpot", "dragging", "bubbles", "table0"};
    // Comparing neighbours is enough: if a is before b and b before c, a is before c. The message
    // names the pair that broke the order.
    for (std::size_t i = 1; i < backToFront.size(); ++i)
        EXPECT_LT(at(backToFront[i - 1]), at(backToFront[i])) << backToFront[i - 1] << " before " << backToFront[i];
}

// Follows one book through its three sprites: pileBook under the finger, boardBook while it is
// stamped and doneBook once it is signed. Each drop hides one sprite and shows the next, so the
// checks look at both sides of a handover.
TEST_F(SignLevelTest, ABookGoesFromThePileOverTheBoardAndThePlateToItsTable) {
    enter();
    // The first tick falls at 1000 ms, and with no script it places the book request that the
    // delivery at the end needs.
    advance(1000);  // table 0 asks for a book
    ASSERT_NE(find("table0"), nullptr);
    // A touch on the pile shows the pile book under the finger, and the same touch drags it.
    rt->touchBegin(kPile.x, kPile.y);
    auto* pile = sprite("pileBook");
    ASSERT_TRUE(pile->isVisible);
    EXPECT_NEAR(pile->contentBounds().centre().x, kPile.x, 0.01);
    rt->touchMove(100, 90);
    rt->touchMove(kBoard.x, kBoard.y);
    rt->touchEnd(kBoard.x, kBoard.y);
    auto* book = sprite("boardBook");
    EXPECT_FALSE(pile->isVisible);
    EXPECT_TRUE(book->isVisible);
    // Frame 1 is the unstamped book; each stamp adds one, so four stamps end at frame 5.
    EXPECT_EQ(book->frame(), 1);
    // Four taps, each after the stamp's motion: frames 2 to 5 and a chop each.
    for (int i = 0; i < 4; ++i) {
        tap(kBoardBookTap);
        // A stamp takes 200 ms down and 200 ms up, and a tap during that motion is refused. 450 ms
        // clears the 400 with a little to spare.
        advance(450);
    }
    EXPECT_EQ(book->frame(), 5);
    const std::vector<std::string> heardSoFar = played();
    EXPECT_EQ(std::count(heardSoFar.begin(), heardSoFar.end(), "sound/chop.mp3"), 4);
    // The last stamp came up 400 ms after its tap and then set off for home. With the 450 ms
    // already passed, this check falls 700 ms after the tap, leaving 300 ms for the way home.
    advance(250);  // the stamp is home
    EXPECT_NEAR(find("stamp")->contentBounds().centre().y, 97, 0.5);
    drag(kBoard, kPlate);
    EXPECT_FALSE(book->isVisible);
    // The hidden board book is already back at its unstamped frame, ready for the next book from
    // the pile.
    EXPECT_EQ(book->frame(), 1);
    auto* signedBook = find("doneBook");
    EXPECT_TRUE(signedBook->isVisible);
    drag({38, 40}, kTables[0]);
    EXPECT_FALSE(signedBook->isVisible);
    // A delivered book is worth 60 and a photo 40, so this score also shows that it was a book
    // request that was met.
    EXPECT_EQ(text("scoreValue"), "60");
    // guestH and guestE sit at table 0; both play the book sequence when it is served.
    EXPECT_EQ(sprite("guestH")->sequence(), "book");
    EXPECT_EQ(sprite("guestE")->sequence(), "book");
    // The request bubble is removed from the stage, not merely hidden, so the lookup itself finds
    // nothing.
    EXPECT_EQ(find("table0"), nullptr);
    // Back on the plate, where the next signed book will wait.
    EXPECT_NEAR(signedBook->contentBounds().centre().y, 40, 0.5);
}

// Refuses the book at each stage of its road: off the board, unstamped at the plate, ready but off
// the plate, and signed at a table without a request. Each time the book must stay usable from
// where it comes to rest.
TEST_F(SignLevelTest, RefusedBooksGlideBackAndThePileBookStaysInSight) {
    enter();
    advance(1000);
    // This drop point misses the board; within 500 ms the book glides to its resting place at
    // about (178, 103), which the next drag uses as its start.
    drag(kPile, {100, 20});
    advance(500);
    auto* pile = sprite("pileBook");
    EXPECT_TRUE(pile->isVisible);
    EXPECT_NEAR(pile->contentBounds().centre().x, 178, 0.5);
    EXPECT_NEAR(pile->contentBounds().centre().y, 103, 0.5);
    // Dragged straight from where it rests, onto the board.
    drag({178, 103}, kBoard);
    EXPECT_FALSE(pile->isVisible);
    ASSERT_TRUE(sprite("boardBook")->isVisible);
    // Not yet stamped: it does not leave the board.
    drag(kBoard, kPlate);
    EXPECT_TRUE(sprite("boardBook")->isVisible);
    EXPECT_FALSE(find("doneBook")->isVisible);
    for (int i = 0; i < 4; ++i) {
        tap(kBoardBookTap);
        advance(450);
    }
    // Now the book is ready and may be dragged, but this point is off the plate, so it returns to
    // the board.
    drag(kBoard, {150, -100});
    advance(500);
    EXPECT_NEAR(find("boardBook")->contentBounds().centre().x, kBoard.x, 0.5);
    drag(kBoard, kPlate);
    // The signed book at a table that asks for nothing glides back to the plate.
    drag({38, 40}, kTables[2]);
    // Only table 0 has asked, so the drop on table 2 scores nothing and the book is back on the
    // plate when the glide ends.
    advance(500);
    EXPECT_TRUE(find("doneBook")->isVisible);
    EXPECT_NEAR(find("doneBook")->contentBounds().centre().x, 38, 0.5);
    EXPECT_EQ(text("scoreValue"), "0");
}

TEST_F(SignLevelTest, CombingByFingerTakesThePhoto) {
    // The first tick asks a photo at table 1.
    enter({20, 1, kPhotoRequest});
    // The script's 20 moves the first cockroach to tick 40, well after this test. As all tables
    // are free, the first tick draws a table and then a kind: 1 and the photo request.
    advance(1000);
    ASSERT_EQ(find("table1")->isVisible, true);
    EXPECT_EQ(static_cast<platform::Image*>(find("table1"))->file, "images/sign/order_camera.png");
    EXPECT_EQ(sprite("rilva")->sequence(), "hair");
    rt->touchBegin(kComb.x, kComb.y);
    // The comb shows frame 2 while it is held and returns to frame 1 when let go.
    EXPECT_EQ(sprite("comb")->frame(), 2);
    // Moving onto the hair spot counts the stroke, and moving off arms the comb for the next. Five
    // strokes are needed, so the frame equals the strokes left: 4 after the first, 1 after the
    // fourth.
    for (int stroke = 4; stroke >= 1; --stroke) {
        rt->touchMove(kHairSpot.x, kHairSpot.y);
        rt->touchMove(kOffTheHair.x, kOffTheHair.y);
        EXPECT_EQ(sprite("rilva")->frame(), stroke);
    }
    // The fifth stroke serves the photo as soon as the comb enters the spot, with the finger still
    // down.
    rt->touchMove(kHairSpot.x, kHairSpot.y);
    EXPECT_EQ(sprite("rilva")->sequence(), "smile");
    EXPECT_EQ(text("scoreValue"), "40");
    EXPECT_EQ(sprite("guestD")->sequence(), "photo");
    EXPECT_EQ(sprite("guestB")->sequence(), "photo");
    rt->touchEnd(kHairSpot.x, kHairSpot.y);
    EXPECT_EQ(sprite("comb")->frame(), 1);
    advance(500);
    EXPECT_NEAR(find("comb")->contentBounds().centre().x, kComb.x, 0.5);
    // With the 500 ms above, 2000 ms have passed since the photo; the table is free again and the
    // smile gives way to the normal sequence.
    advance(1500);
    EXPECT_EQ(sprite("rilva")->sequence(), "normal");
}

// One tick has passed before the pause, so the clock must stay at 59 through five paused seconds
// and reach 58 one second after the pause screen closes.
TEST_F(SignLevelTest, PauseFreezesTheLevelAndAPressWhilePausingDoesNothing) {
    enter();
    advance(1000);
    tap(pauseButton());
    ASSERT_TRUE(scene()->pauseShown());
    EXPECT_TRUE(game::globals().isPausing);
    EXPECT_TRUE(signing().paused());
    advance(5000);
    EXPECT_EQ(text("timeValue"), "59");
    // The board book and the plate book take no touch; the shade holds them off anyway, and the
    // level itself ignores them.
    EXPECT_FALSE(signing().tapBoardBook());
    // Called on the level directly, since a finger could not get past the shade. All three tables
    // are offered, so where the book lands cannot be the reason for the refusal.
    EXPECT_EQ(signing().dropSignedBook({true, true, true}).outcome, Outcome::Ignored);
    auto* close = find("close");
    ASSERT_NE(close, nullptr);
    platform::Point c = close->contentBounds().centre();
    tap(c);
    EXPECT_FALSE(scene()->pauseShown());
    EXPECT_FALSE(game::globals().isPausing);
    advance(1000);
    EXPECT_EQ(text("timeValue"), "58");
}

TEST_F(SignLevelTest, LosingTheWindowsFocusPausesTheLevel) {
    enter();
    advance(1000);
    // Losing focus must open the same pause screen as the button, and not just stop the clock.
    rt->input.focusChanged(false);
    ASSERT_TRUE(scene()->pauseShown());
    EXPECT_TRUE(signing().paused());
    advance(5000);
    EXPECT_EQ(text("timeValue"), "59");
}

TEST_F(SignLevelTest, ThePauseScreensExitLeadsToTheZarvikLevelSelectionAndSavesNothing) {
    enter();
    advance(3000);
    tap(pauseButton());
    advance(250);
    // The exit is looked up inside the pause controls, so another object of that name on the stage
    // cannot be taken for it.
    platform::Point c = static_cast<platform::Group*>(find("pauseControls"))->find("exit")->contentBounds().centre();
    tap(c);
    // The scene change happens in the next step; a step of 0 ms carries it out without letting
    // game time pass.
    rt->step(0);
    EXPECT_EQ(rt->scenes.currentName(), "levelselect");
    EXPECT_FALSE(game::globals().isPausing);
    // Leaving in mid-level writes no settings table at all, unlike reaching the end, which saves
    // the totals.
    EXPECT_FALSE(game::loadTable(game::kSettingsFile).has_value());
    // An entry left here would be a timer that outlived the scene.
    EXPECT_EQ(game::timerStash().size(), 0u);
}

TEST_F(SignLevelTest, SquashingTheCockroachGivesFiveSeconds) {
    enter({1});  // the first cockroach on tick 21
    // The run starts on tick 21, at 21000 ms; 300 ms later the cockroach is out on the table.
    advance(21300);
    ASSERT_TRUE(sprite("cock")->isVisible);
    // The cockroach is moving, so its place is read now and touched before the clock advances.
    platform::Point at = find("cock")->contentBounds().centre();
    rt->touchBegin(at.x, at.y);
    rt->touchEnd(at.x, at.y);
    // 60 - 21 ticks leaves 39, and the hit adds 5, giving 44.
    EXPECT_EQ(text("timeValue"), "44");
    EXPECT_TRUE(heard("sound/deadcock.mp3"));
    EXPECT_EQ(sprite("cock")->frame(), 2);
}

TEST_F(SignLevelTest, TheEndHandsTheLevelScoreToTheResultsAndRestartPlaysAgainInPlace) {
    enter();
    advance(1000);
    signABook();
    drag({38, 40}, kTables[0]);
    // Signing took 1800 ms, so this ends at 62800 ms, past the sixtieth tick. No cockroach was
    // hit, so no time was added.
    advance(60000);
    ASSERT_TRUE(signing().ended());
    const level::ScoreboardContext& results = scene()->resultsContext();
    EXPECT_EQ(results.kind, level::LevelKind::Signing);
    EXPECT_EQ(results.score, 60);
    EXPECT_EQ(results.exitScene, "levelselect");
    // The same 60 must reach the results context, the global score and the saved total.
    EXPECT_EQ(game::globals().score, 60);
    auto* overlay = dynamic_cast<level::ResultsOverlay*>(find("scoreboard"));
    ASSERT_NE(overlay, nullptr);
    game::Record saved = game::loadTable(game::kSettingsFile).value();
    EXPECT_EQ(saved["totalScore"], 60);
    EXPECT_EQ(saved["point"], 6);
    // The comb and the pile have let go of their touches.
    EXPECT_FALSE(static_cast<bool>(find("comb")->touchListener));
    EXPECT_FALSE(static_cast<bool>(find("pileArea")->touchListener));

    // The centre is kept before the tap, because the restart removes the overlay that holds the
    // button.
    platform::Point restart = find("restart")->contentBounds().centre();
    tap(restart);
    EXPECT_EQ(find("scoreboard"), nullptr);
    // Restarting does not change scenes, so no extra step is needed before the fresh values can be
    // read.
    EXPECT_EQ(rt->scenes.currentName(), kSignLevelScene);
    EXPECT_EQ(text("timeValue"), "60");
    EXPECT_EQ(text("scoreValue"), "0");
    EXPECT_FALSE(signing().ended());
    advance(1000);
    EXPECT_EQ(text("timeValue"), "59");
    // The listeners removed at the end must be put back, or the new round could not be played by
    // touch.
    EXPECT_TRUE(static_cast<bool>(find("comb")->touchListener));
}

TEST_F(SignLevelTest, TheResultsExitLeadsToTheZarvikLevelSelection) {
    enter();
    // 250 ms past the sixtieth tick, when the results are already on the stage.
    advance(60250);
    ASSERT_NE(find("scoreboard"), nullptr);
    tap(static_cast<platform::Group*>(find("scoreboard"))->find("exit")->contentBounds().centre());
    rt->step(0);
    EXPECT_EQ(rt->scenes.currentName(), "levelselect");
    // No request was met, yet the round is still saved, with a score of 0 in the first place.
    EXPECT_EQ(game::loadTable(game::kSettingsFile).value()["scores"][0], 0);
}

}  // namespace
}  // namespace stallora::signing::testing
