// The frame sequences the view plays and the level's background: every frame within its strip,
// the customers' lists where the game fixes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "scenes/cooking/kitchen_sequences.h"
#include "scenes/cooking/tools.h"

namespace stallora::cooking {
namespace {

// Checks the tables of frame numbers that animate customers, beer and counter foods, and the
// choice of the background picture. Sequences are looked up by name in the list built for one
// customer; the lookup returns a pointer into that list, or null when the name is missing, so the
// list has to outlive it. General bounds are tested for all customers, and one customer's
// sequences are compared in full. The rest covers the kitchen's own strips and the fallback for
// level numbers without a background.
const FrameSequence* findSequence(const std::vector<FrameSequence>& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const FrameSequence& s) { return s.name == name; });
    return it == list.end() ? nullptr : &*it;
}

TEST(CustomerSequences, EveryCustomerHasItsSequencesWithinItsStrip) {
    for (const Customer& c : kCustomers) {
        auto list = customerSequences(c);
        std::set<std::string_view> names;
        for (const auto& s : list) {
            names.insert(s.name);
            ASSERT_FALSE(s.frames.empty()) << c.id << " " << s.name;
            for (int f : s.frames) {
                // Frames are numbered from 1, so the last valid number equals the strip's frame
                // count.
                EXPECT_GE(f, 1) << c.id << " " << s.name;
                EXPECT_LE(f, c.frames) << c.id << " " << s.name;
            }
        }
        std::set<std::string_view> expected{"normal", "lobster", "crab", "shrimp", "clam", "noodle", "rice", "drink"};
        // Customers that do not order have neither an order pose nor anger or complaint, and the
        // equality below also fails if they gain one.
        if (c.orderer) expected.insert({"order", "angry", "wrong"});
        EXPECT_EQ(names, expected) << c.id;
        // Drinking ends on the strip's last frame and plays once; the others loop but order and anger.
        EXPECT_EQ(findSequence(list, "drink")->frames.back(), c.id == "guestH" ? 40 : c.frames) << c.id;
        EXPECT_FALSE(findSequence(list, "drink")->loop);
        // One customer idles on a shorter cycle than the others.
        EXPECT_EQ(findSequence(list, "normal")->durationMs, c.id == "guestC" ? 900 : 1200);
    }
}

// Drinking stops at frame 40 because the strip goes on with noodles at 41 to 43 and rice at 44 to
// 46. Lobster and clam share frames 9 to 15.
TEST(CustomerSequences, GuestHKeepsTheGamesOwnFrames) {
    const Customer& h = *std::find_if(kCustomers.begin(), kCustomers.end(),
                                      [](const Customer& c) { return c.id == "guestH"; });
    auto list = customerSequences(h);
    // One expected sequence. A number repeated in a row holds its picture for a further step, as
    // 40 does at the end of drinking; that sequence's 4000 ms equals the time a rightly served
    // beer keeps a table busy in kitchen_tables_test.cpp.
    struct Row {
        std::string_view name;
        std::vector<int> frames;
        int ms;
        bool loop;
    };
    const Row rows[] = {
        {"normal", {1, 1, 2, 3, 1, 3}, 1200, true},
        {"order", {4}, 800, false},
        {"angry", {5}, 100, false},
        {"wrong", {6, 7, 6, 7, 6, 7, 6}, 800, true},
        {"lobster", {9, 10, 11, 12, 13, 14, 15}, 1200, true},
        {"clam", {9, 10, 11, 12, 13, 14, 15}, 1200, true},
        {"crab", {16, 17, 18}, 1200, true},
        {"shrimp", {19, 20, 21}, 1200, true},
        {"drink", {26, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 36, 37, 38, 39, 40, 40, 40, 40}, 4000, false},
        {"noodle", {41, 42, 43}, 1200, true},
        {"rice", {44, 45, 46}, 1200, true},
    };
    for (const Row& row : rows) {
        const FrameSequence* s = findSequence(list, row.name);
        // Stops at a missing name before the pointer is used.
        ASSERT_NE(s, nullptr) << row.name;
        EXPECT_EQ(s->frames, row.frames) << row.name;
        EXPECT_EQ(s->durationMs, row.ms) << row.name;
        EXPECT_EQ(s->loop, row.loop) << row.name;
    }
}

// The open bottle's last frame is listed four times and does not loop, so the strip rests on it. A
// food with a single frame has nothing to repeat, hence no loop for the clam.
TEST(KitchenStrips, BeerOpensOnceAndCounterFoodsLoopTheirFrames) {
    FrameSequence beer = beerOpening();
    EXPECT_EQ(beer.frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6, 6}));
    EXPECT_EQ(beer.durationMs, 800);
    EXPECT_FALSE(beer.loop);
    EXPECT_EQ(counterSequence(*counterFood(kLobster)).frames, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(counterSequence(*counterFood(kCrab)).frames, (std::vector<int>{1, 2, 2}));
    FrameSequence clam = counterSequence(*counterFood(kClam));
    EXPECT_EQ(clam.frames, std::vector<int>{1});
    EXPECT_FALSE(clam.loop);
}

// Level numbers without a picture of their own still give a valid one: 14 falls back to 13, while
// 6 and 0 fall back to 1.
TEST(Background, ByLevelNumberWithinTheLevelsThatHaveOne) {
    EXPECT_EQ(backgroundPicture(1), "images/bg1.png");
    EXPECT_EQ(backgroundPicture(13), "images/bg13.png");
    EXPECT_EQ(backgroundPicture(14), "images/bg13.png");  // plays 13's time, shows 13's street
    EXPECT_EQ(backgroundPicture(6), "images/bg1.png");    // not a cooking level: plays as 1
    EXPECT_EQ(backgroundPicture(0), "images/bg1.png");
}

}  // namespace
}  // namespace stallora::cooking
