// The fans' requests: where and what they ask, at most one photo, expiring, and busy tables.
#include "signing_fixture.h"

namespace stallora::signing::testing {
namespace {

// Plays the level on a clock the tests move by hand, with a scripted random source deciding which
// table asks and for what. The outcome is read back from the table orders, the recorded events and
// the fans' sequences. A tick takes its draws in the order chance, table, kind, so they must be
// queued in that order before time moves. One test runs whole levels on seeded generators instead,
// and the last two stop one millisecond before and exactly at a deadline.
TEST_F(SigningTest, WithEveryTableFreeTheTickPlacesARequestAtOnce) {
    const std::vector<std::pair<int, int>> cases{{0, kBookRequest}, {1, kPhotoRequest}, {2, kBookRequest}};
    for (auto [table, kind] : cases) {
        SCOPED_TRACE(table);
        // Each case needs a new level: the rule holds only while no table has a request yet.
        make();
        ask(table, kind);
        EXPECT_EQ(level->tableOrder(table), kind);
        EXPECT_EQ(fanSequences(table), (std::vector<std::string>{"normal", "order"}));
        ASSERT_FALSE(ofType(EventType::Bubble).empty());
        EXPECT_EQ(ofType(EventType::Bubble).back().value, kind);
        EXPECT_EQ(ofType(EventType::Bubble).back().table, table);
        EXPECT_EQ(level->photoRequested(), kind == kPhotoRequest);
    }
}

TEST_F(SigningTest, OtherwiseOneDrawInTwoLetsARandomFreeTableAsk) {
    struct Case {
        const char* what;
        std::vector<int> draws;  // chance, table, kind
        std::array<int, kTables> orders;
    };
    const std::vector<Case> cases{
        {"a draw of 10 asks nothing", {10}, {kBookRequest, kFree, kFree}},
        {"a draw of 11 at a free table", {11, 1, kPhotoRequest}, {kBookRequest, kPhotoRequest, kFree}},
        {"a draw of 20 at the busy table", {20, 0}, {kBookRequest, kFree, kFree}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        // With table 0 taken, the next tick can no longer place a request at once and has to draw
        // a chance.
        ask(0, kBookRequest);
        for (int d : c.draws) random.push(d);
        advance(kTickMs);
        for (int t = 0; t < kTables; ++t) EXPECT_EQ(level->tableOrder(t), c.orders[static_cast<std::size_t>(t)]) << t;
        // An empty queue shows where the tick stopped drawing. After 10 it takes nothing more;
        // after 20 and the busy table 0 it draws neither another table nor a kind.
        EXPECT_EQ(random.pending(), 0u);
    }
}

TEST_F(SigningTest, WhileAPhotoIsAskedForEveryNewRequestIsABook) {
    make();
    ask(0, kPhotoRequest);
    // The kind is not even drawn: the value queued after the table stays unused.
    random.push({kRequestChanceDraw, 1, kPhotoRequest});
    advance(kTickMs);
    EXPECT_EQ(level->tableOrder(1), kBookRequest);
    EXPECT_EQ(random.pending(), 1u);
    // A new script drops the unused kind, which the next tick would otherwise take as its chance
    // draw.
    random = platform::ScriptedRandom{kRequestChanceDraw, 2};
    advance(kTickMs);
    EXPECT_EQ(level->tableOrder(2), kBookRequest);
}

TEST_F(SigningTest, OverWholeSeededLevelsAtMostOnePhotoIsOpen) {
    for (std::uint64_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        platform::Random seeded(seed);
        SigningLevel run({timers, seeded, stash});
        int photosSeen = 0;
        run.setListener([&](const Event& e) {
            // Counts the photos asked for, so that a level which never asks for one cannot pass
            // the check below.
            if (e.type == EventType::Bubble && e.value == kPhotoRequest) ++photosSeen;
        });
        run.begin();
        while (!run.ended()) {
            advance(kTickMs);
            int open = 0;
            for (int t = 0; t < kTables; ++t) open += run.tableOrder(t) == kPhotoRequest;
            ASSERT_LE(open, 1) << "at " << run.timeLeft() << " s left";
        }
        EXPECT_GT(photosSeen, 0);
        // The timers are shared with the next seed's level, while this level goes out of scope
        // here.
        run.clean();
    }
}

TEST_F(SigningTest, ARequestNobodyMeetsExpiresAfter33SecondsWithNoAngryStage) {
    make();
    ask(1, kBookRequest);  // asked at 1 s
    // Drops the events of the asking itself, so that whatever is found later came from the waiting
    // or the expiry.
    events.clear();
    // Times here are absolute: asked at 1000 ms, the request must still stand one millisecond
    // before 1000 + kRequestWaitMs.
    timers.advanceTo(1000 + kRequestWaitMs - 1);
    EXPECT_EQ(level->tableOrder(1), kBookRequest);
    EXPECT_TRUE(fanSequences(1).empty());
    timers.advanceTo(1000 + kRequestWaitMs);
    EXPECT_EQ(level->tableOrder(1), kBusy);
    EXPECT_EQ(fanSequences(1), std::vector<std::string>{"wrong"});
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/wrong.mp3"});
    // The bubble is cleared at once, though the table itself stays busy for a while.
    EXPECT_EQ(ofType(EventType::Bubble).back().value, kFree);
    // Nothing is taken from the score.
    EXPECT_TRUE(ofType(EventType::ScoreChanged).empty());
}

// How a request ended, and how long its table then stays busy.
struct BusyCase {
    const char* what;
    // A value of -1 stands for a request left to expire; it is asked as a book.
    int kind;
    platform::Millis busyMs;
};

TEST_F(SigningTest, AMetTableRestsTwoSecondsAndAnExpiredOneASecondAndAHalf) {
    const std::vector<BusyCase> cases{
        {"a signed book delivered", kBookRequest, kServedBusyMs},
        {"a photo taken", kPhotoRequest, kServedBusyMs},
        {"an expired request", -1, kExpiredBusyMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        ask(1, c.kind == kPhotoRequest ? kPhotoRequest : kBookRequest);  // at 1 s
        advance(300);  // away from the whole seconds of the ticks
        if (c.kind == kBookRequest) {
            toPlate();
            ASSERT_EQ(level->dropSignedBook({false, true, false}).outcome, Outcome::Delivered);
        } else if (c.kind == kPhotoRequest) {
            comb(kCombStrokes);
        } else {
            // The 300 ms already passed count towards the wait, so only the rest is added.
            advance(kRequestWaitMs - 300);
        }
        ASSERT_EQ(level->tableOrder(1), kBusy);
        const platform::Millis busySince = clock.now();
        // Ticks in between find the table busy: it takes no request, whatever the draws say.
        for (int i = 0; i < 5; ++i) random.push({kRequestChanceDraw, 1});
        timers.advanceTo(busySince + c.busyMs - 1);
        EXPECT_EQ(level->tableOrder(1), kBusy);
        timers.advanceTo(busySince + c.busyMs);
        EXPECT_EQ(level->tableOrder(1), kFree);
        EXPECT_EQ(fanSequences(1).back(), c.kind < 0 ? "normal" : "normal*");
    }
}

}  // namespace
}  // namespace stallora::signing::testing
