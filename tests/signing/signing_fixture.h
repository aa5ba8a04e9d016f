// A signing level on a virtual clock with scripted draws and a private timer registry,
// recording everything it reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/level_model_fixture.h"
#include "scenes/signing/signing_level.h"

namespace stallora::signing::testing {

struct SigningTest : ::stallora::testing::LevelModelTest<Event> {
    std::unique_ptr<SigningLevel> level;

    // The first cockroach runs on tick 20 + `cockDraw` (40 by default: out of the way).
    SigningLevel& make(int cockDraw = level::kCockSpread) {
        level.reset();
        events.clear();
        random = platform::ScriptedRandom{cockDraw};
        level = std::make_unique<SigningLevel>(services());
        start(*level);
        return *level;
    }

    bool allFree() const {
        for (int t = 0; t < kTables; ++t)
            if (level->tableOrder(t) != kFree) return false;
        return true;
    }
    // A cockroach run, when the coming tick sends one: its next countdown drawn as `cockDraw`,
    // its legs the longest.
    void pushCockroachDraws(int cockDraw) {
        if (level->cockCountdown() <= 1 && !level->cockRunning()) random.push({cockDraw, 1400});
    }
    // One tick that places a request of `kind` at `table` (which must be free).
    void ask(int table, int kind, int cockDraw = level::kCockSpread) {
        if (allFree()) {
            random.push({table, kind});
        } else {
            random.push({kRequestChanceDraw, table});
            if (!level->photoRequested()) random.push(kind);
        }
        pushCockroachDraws(cockDraw);
        advance(kTickMs);
    }
    // One tick with no new request, unless every table is free: then a book at table 0.
    void quietTick(int cockDraw = level::kCockSpread) {
        if (allFree()) {
            random.push({0, kBookRequest});
        } else {
            random.push(1);
        }
        pushCockroachDraws(cockDraw);
        advance(kTickMs);
    }

    // The book moves the tests repeat.
    void toBoard() { ASSERT_EQ(level->dropPileBook(true).outcome, Outcome::OnBoard); }
    void stampReady() {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(level->tapBoardBook());
            advance(2 * kStampStrokeMs);
        }
        ASSERT_TRUE(level->boardBookDraggable());
    }
    void toPlate() {
        toBoard();
        stampReady();
        ASSERT_EQ(level->dropBoardBook(true).outcome, Outcome::OnPlate);
    }
    // Strokes of the comb: in over the hair spot and out again.
    void comb(int strokes) {
        level->takeComb();
        for (int i = 0; i < strokes; ++i) {
            level->moveComb(true);
            level->moveComb(false);
        }
        level->dropComb();
    }

    // The sequences a table's fans were asked to play, "*" when every fan of the table.
    std::vector<std::string> fanSequences(int table) const { return tableSequences(EventType::Fans, table); }
    // Rilva's sequences, and the hair frames as "hair:N".
    std::vector<std::string> rilva() const {
        std::vector<std::string> out;
        for (const auto& e : ofType(EventType::Rilva))
            out.push_back(e.value > 0 ? "hair:" + std::to_string(e.value) : std::string(e.name));
        return out;
    }
};

}  // namespace stallora::signing::testing
