// A kitchen on a virtual clock with scripted draws and a private timer registry, recording
// everything it reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/level_model_fixture.h"
#include "scenes/cooking/kitchen.h"
#include "scenes/cooking/kitchen_rules.h"

namespace stallora::cooking::testing {

struct KitchenTest : ::stallora::testing::LevelModelTest<Event> {
    std::unique_ptr<Kitchen> kitchen;

    // Without a script the first tick orders a clam at table 0 and nothing else orders; the
    // first cockroach comes on tick 21.
    Kitchen& make(int level = 1, Owned owned = {}, std::initializer_list<int> script = {}) {
        kitchen.reset();
        events.clear();
        random.push(script);
        kitchen = std::make_unique<Kitchen>(services(), level, std::move(owned));
        start(*kitchen);
        return *kitchen;
    }

    void ticks(int n) { advance(n * kTickMs); }

    std::vector<std::string> customerSequences(int table) const { return tableSequences(EventType::Customers, table); }

    // Kitchen moves the tests repeat.
    DropResult intoWok(FoodKind kind, int wok = 0) {
        return kitchen->dropCounterFood(kind, {wokZone(wok)});
    }
    // A crab or lobster onto the board and chopped until cut.
    void cut(FoodKind kind) {
        ASSERT_EQ(kitchen->dropCounterFood(kind, {Zone::Board}).outcome, Outcome::OnBoard);
        while (kitchen->board() == BoardState::Raw) {
            ASSERT_TRUE(kitchen->tapBoard());
            advance(kChopStrokeMs);
        }
    }
    // Fried with a stir every other tick, so it never burns.
    void fryStirred(int n, int wok = 0) {
        for (int i = 0; i < n; ++i) {
            if (i % 2 == 1) kitchen->stir(wok);
            ticks(1);
        }
    }
    // Fried to done, fire out, onto the plate.
    void plate(FoodKind kind, int wok = 0) {
        ASSERT_EQ(intoWok(kind, wok).outcome, Outcome::IntoWok);
        fryStirred(kDoneTicks, wok);
        ASSERT_TRUE(kitchen->fireOff(wok));
        ASSERT_EQ(kitchen->dropWokFood(wok, {Zone::Plate}).outcome, Outcome::Plated);
    }
};

}  // namespace stallora::cooking::testing
