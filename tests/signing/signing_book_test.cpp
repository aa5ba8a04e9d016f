// The book's road from the pile to a table, and the comb on Rilva's hair.
#include "signing_fixture.h"

namespace stallora::signing::testing {
namespace {

// Which tables ask for what when the signed book is dropped, where it lands, and who takes it.
struct DeliveryCase {
    const char* what;
    std::vector<std::pair<int, int>> requests;  // table, kind, asked in this order
    TableSet over;
    Outcome outcome;
    int table;
};

TEST_F(SigningTest, TheSignedBookGoesToTheFirstBookRequestingTableItOverlaps) {
    const std::vector<DeliveryCase> cases{
        {"on a table that asks for a photo", {{0, kPhotoRequest}}, {true, false, false}, Outcome::GlidesBack, -1},
        {"over tables 0 and 1, only 1 asks for a book", {{0, kPhotoRequest}, {1, kBookRequest}},
         {true, true, false}, Outcome::Delivered, 1},
        {"over tables 0 and 2, both ask for a book", {{2, kBookRequest}, {0, kBookRequest}}, {true, false, true},
         Outcome::Delivered, 0},
        {"over a free table", {{1, kBookRequest}}, {true, false, false}, Outcome::GlidesBack, -1},
        {"over no table", {{0, kBookRequest}}, {false, false, false}, Outcome::GlidesBack, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        for (auto [table, kind] : c.requests) ask(table, kind);
        toPlate();
        events.clear();
        DropResult r = level->dropSignedBook(c.over);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.table, c.table);
        if (c.outcome == Outcome::Delivered) {
            EXPECT_EQ(level->levelScore(), kBookScore);
            EXPECT_FALSE(level->plateBusy());
            EXPECT_EQ(level->tableOrder(c.table), kBusy);
            EXPECT_EQ(level->waitingTimer(c.table), platform::kNoTimer);
            EXPECT_EQ(fanSequences(c.table), std::vector<std::string>{"book*"});
            ASSERT_EQ(ofType(EventType::SignedBook).size(), 1u);
            EXPECT_EQ(ofType(EventType::SignedBook)[0].value, 0);
        } else {
            // Nothing is lost and nothing is scored: it waits on the plate.
            EXPECT_EQ(level->levelScore(), 0);
            EXPECT_TRUE(level->plateBusy());
            EXPECT_TRUE(ofType(EventType::SignedBook).empty());
        }
    }
}

TEST_F(SigningTest, BoardAndPlateTakeOneBookEachAndABusyOneSendsItBack) {
    make();
    // A pile book that misses the board, then one on it, then a second on the busy board.
    EXPECT_EQ(level->dropPileBook(false).outcome, Outcome::GlidesBack);
    EXPECT_FALSE(level->boardBusy());
    toBoard();
    EXPECT_EQ(level->stampCount(), kUnstampedFrame);
    EXPECT_EQ(level->dropPileBook(true).outcome, Outcome::GlidesBack);
    stampReady();
    // The ready book off the plate zone glides back to the board; on it, it becomes the signed book.
    EXPECT_EQ(level->dropBoardBook(false).outcome, Outcome::GlidesBack);
    EXPECT_TRUE(level->boardBusy());
    EXPECT_EQ(level->dropBoardBook(true).outcome, Outcome::OnPlate);
    EXPECT_FALSE(level->boardBusy());
    EXPECT_TRUE(level->plateBusy());
    EXPECT_EQ(level->stampCount(), kUnstampedFrame);
    // A new book may be laid and stamped while the signed one waits; the busy plate sends it back.
    toBoard();
    stampReady();
    EXPECT_EQ(level->dropBoardBook(true).outcome, Outcome::GlidesBack);
    EXPECT_TRUE(level->boardBusy());
    EXPECT_EQ(level->stampCount(), kReadyFrame);
}

// Taps on the board book at these times (ms after the book was laid): how many stamps they make.
struct StampCase {
    const char* what;
    std::vector<platform::Millis> taps;
    std::vector<bool> taken;
    int stampCount;
    bool ready;
};

TEST_F(SigningTest, FourTapsMakeABookReadyAndTapsDuringTheStampsMotionDoNothing) {
    const std::vector<StampCase> cases{
        {"four taps, each after the last motion", {0, 400, 800, 1200}, {true, true, true, true}, 5, true},
        {"three taps", {0, 400, 800}, {true, true, true}, 4, false},
        {"taps on the way down and up", {0, 100, 399, 400}, {true, false, false, true}, 3, false},
        {"a fifth tap on the ready book", {0, 400, 800, 1200, 1600}, {true, true, true, true, false}, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        toBoard();
        events.clear();
        platform::Millis start = clock.now();
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            timers.advanceTo(start + c.taps[i]);
            EXPECT_EQ(level->tapBoardBook(), c.taken[i]) << "tap " << i;
        }
        advance(1000);
        EXPECT_EQ(level->stampCount(), c.stampCount);
        EXPECT_EQ(level->boardBookDraggable(), c.ready);
        // One chop and one frame a stamp, the frames counting up from 2.
        const int stamps = c.stampCount - 1;
        EXPECT_EQ(sounds(), std::vector<std::string>(static_cast<std::size_t>(stamps), "sound/chop.mp3"));
        std::vector<int> frames;
        for (const auto& e : ofType(EventType::BoardBook)) frames.push_back(e.value);
        std::vector<int> expected;
        for (int f = 2; f <= c.stampCount; ++f) expected.push_back(f);
        EXPECT_EQ(frames, expected);
        // The stamp goes home only after the last one.
        auto moves = ofType(EventType::Stamp);
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back().value, static_cast<int>(c.ready ? StampMove::Home : StampMove::Up));
    }
}

TEST_F(SigningTest, AStampGoesDownLandsAndComesUpInTwoHundredMillisecondsEach) {
    make();
    toBoard();
    events.clear();
    ASSERT_TRUE(level->tapBoardBook());
    EXPECT_EQ(level->stampCount(), 2);
    ASSERT_EQ(ofType(EventType::Stamp).size(), 1u);
    EXPECT_EQ(ofType(EventType::Stamp)[0].value, static_cast<int>(StampMove::Down));
    EXPECT_EQ(ofType(EventType::Stamp)[0].duration, kStampStrokeMs);
    advance(kStampStrokeMs - 1);
    EXPECT_TRUE(sounds().empty());
    advance(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/chop.mp3"});
    EXPECT_EQ(ofType(EventType::Stamp).back().value, static_cast<int>(StampMove::Up));
    EXPECT_TRUE(level->stamping());
    advance(kStampStrokeMs);
    EXPECT_FALSE(level->stamping());
}

TEST_F(SigningTest, WithoutAPhotoRequestCombingChangesNothing) {
    make();
    ask(0, kBookRequest);
    events.clear();
    comb(7);
    EXPECT_EQ(level->strokesLeft(), kCombStrokes);
    EXPECT_EQ(level->levelScore(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(SigningTest, HoldingTheCombStillOnTheHairSpotCountsOneStroke) {
    make();
    ask(1, kPhotoRequest);
    level->takeComb();
    for (int i = 0; i < 10; ++i) level->moveComb(true);
    EXPECT_EQ(level->strokesLeft(), kCombStrokes - 1);
    EXPECT_FALSE(level->combArmed());
    level->moveComb(false);
    EXPECT_TRUE(level->combArmed());
    level->moveComb(true);
    EXPECT_EQ(level->strokesLeft(), kCombStrokes - 2);
    // Let go and taken again: the comb is armed by the new touch, even on the spot.
    level->dropComb();
    level->takeComb();
    level->moveComb(true);
    EXPECT_EQ(level->strokesLeft(), kCombStrokes - 3);
}

TEST_F(SigningTest, FiveStrokesCombRilvasHairBackwardsAndServeThePhoto) {
    make();
    ask(0, kBookRequest);
    ask(2, kPhotoRequest);
    EXPECT_EQ(rilva(), std::vector<std::string>{"hair"});
    events.clear();
    comb(4);
    // The hair sequence 4, 3, 2, 1 shown from its end back: places 4 to 1.
    EXPECT_EQ(rilva(), (std::vector<std::string>{"hair:4", "hair:3", "hair:2", "hair:1"}));
    EXPECT_EQ(level->levelScore(), 0);
    comb(1);
    EXPECT_EQ(rilva().back(), "smile");
    EXPECT_EQ(level->levelScore(), kPhotoScore);
    EXPECT_EQ(level->strokesLeft(), kCombStrokes);
    EXPECT_EQ(level->tableOrder(2), kBusy);
    EXPECT_EQ(level->tableOrder(0), kBookRequest);
    EXPECT_EQ(fanSequences(2), std::vector<std::string>{"photo*"});
    EXPECT_FALSE(level->photoRequested());
    // Back to normal, fans and Rilva, when the table is free again.
    advance(kServedBusyMs);
    EXPECT_EQ(rilva().back(), "normal");
    EXPECT_EQ(fanSequences(2).back(), "normal*");
}

TEST_F(SigningTest, ANewPhotoRequestStartsTheStrokesAgain) {
    make();
    ask(0, kPhotoRequest);
    comb(3);
    ASSERT_EQ(level->strokesLeft(), 2);
    advance(kRequestWaitMs + kExpiredBusyMs);
    ASSERT_EQ(level->tableOrder(0), kFree);
    ask(1, kBookRequest);
    ask(0, kPhotoRequest);
    EXPECT_EQ(level->strokesLeft(), kCombStrokes);
}

}  // namespace
}  // namespace stallora::signing::testing
