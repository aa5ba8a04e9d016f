// The rules of a level of either kind (a `level::LevelRound`) on a virtual clock with scripted
// draws and a private timer registry, recording everything the level reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/timer_stash.h"
#include "platform/random.h"
#include "platform/timers.h"
#include "scenes/level/level_round.h"

namespace stallora::testing {

template <class Event>
struct LevelModelTest : ::testing::Test {
    using EventType = decltype(Event::type);

    platform::Clock clock;
    platform::TimerService timers{clock};
    platform::ScriptedRandom random;
    game::TimerStash stash;
    std::vector<Event> events;

    level::LevelServices services() { return {timers, random, stash}; }
    // Starts the round afresh, recording from its first report on.
    void start(level::LevelRound<Event>& round) {
        round.setListener([this](const Event& e) { events.push_back(e); });
        round.begin();
    }

    void advance(platform::Millis ms) { timers.advanceTo(clock.now() + ms); }

    std::vector<Event> ofType(EventType type) const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.type == type) out.push_back(e);
        return out;
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& e : ofType(EventType::Sound)) out.emplace_back(e.name);
        return out;
    }
    // The sequences a table's people (customers, fans) were asked to play, "*" when every one of
    // the table.
    std::vector<std::string> tableSequences(EventType type, int table) const {
        std::vector<std::string> out;
        for (const auto& e : ofType(type))
            if (e.table == table) out.push_back(std::string(e.name) + (e.value ? "*" : ""));
        return out;
    }
};

}  // namespace stallora::testing
