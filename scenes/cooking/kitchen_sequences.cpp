/*
 * Builds the named frame lists for the kitchen's strips, each with a duration and a loop flag.
 * Customers are numbered off along their strip by a running counter, so kEatingOrder must follow
 * the order in which the foods are drawn there. guestH takes a separate path with fixed numbers,
 * since its strip shares frames between foods.
 */
#include "scenes/cooking/kitchen_sequences.h"

namespace stallora::cooking {

namespace {

constexpr int kEatMs = 1200;
constexpr int kDrinkMs = 4000;
constexpr int kOrderMs = 800;
constexpr int kAngryMs = 100;
constexpr int kWrongMs = 800;
constexpr std::string_view kEatingOrder[] = {"clam", "crab", "lobster", "shrimp", "rice", "noodle"};

std::vector<int> run(int first, int count) {
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) frames.push_back(first + i);
    return frames;
}

std::vector<FrameSequence> guestH(int normalMs) {
    // Repeating a frame holds that pose longer: 26, 36 and 40 are repeated here, which gives 20
    // entries from 15 different frames.
    std::vector<int> drink{26, 26};
    for (int f = 27; f <= 36; ++f) drink.push_back(f);
    drink.insert(drink.end(), {36, 37, 38, 39, 40, 40, 40, 40});
    return {
        {"normal", {1, 1, 2, 3, 1, 3}, normalMs, true},
        {"order", {4}, kOrderMs, false},
        {"angry", {5}, kAngryMs, false},
        {"wrong", {6, 7, 6, 7, 6, 7, 6}, kWrongMs, true},
        {"lobster", run(9, 7), kEatMs, true},
        {"clam", run(9, 7), kEatMs, true},
        {"crab", {16, 17, 18}, kEatMs, true},
        {"shrimp", {19, 20, 21}, kEatMs, true},
        {"drink", drink, kDrinkMs, false},
        {"noodle", {41, 42, 43}, kEatMs, true},
        {"rice", {44, 45, 46}, kEatMs, true},
    };
}

}  // namespace

std::vector<FrameSequence> customerSequences(const Customer& customer) {
    if (customer.id == "guestH") return guestH(customer.normalMs);
    std::vector<FrameSequence> sequences{{"normal", {1, 1, 2, 3, 1, 3}, customer.normalMs, true}};
    // The first frame not yet given out. Without an order pose clam gets 4 to 6 and drinking
    // starts at 22; an orderer uses 4 to 7 first, so clam gets 8 to 10 and drinking starts at 26.
    int next = 4;
    if (customer.orderer) {
        sequences.push_back({"order", {4}, kOrderMs, false});
        sequences.push_back({"angry", {5}, kAngryMs, false});
        sequences.push_back({"wrong", {6, 7, 6, 7, 6, 7, 6}, kWrongMs, true});
        next = 8;
    }
    for (std::string_view food : kEatingOrder) {
        sequences.push_back({food, run(next, 3), kEatMs, true});
        next += 3;
    }
    // The + 1 includes the last frame: an orderer with 30 frames drinks with 26 to 30. A strip
    // that ends before next gives an empty list.
    sequences.push_back({"drink", run(next, customer.frames - next + 1), kDrinkMs, false});
    return sequences;
}

FrameSequence beerOpening() { return {"open", {1, 2, 3, 4, 5, 6, 6, 6, 6}, 800, false}; }

FrameSequence counterSequence(const CounterFood& food) {
    std::vector<int> frames;
    // Entries of zero or below are skipped, so a list without a positive frame becomes the still
    // picture.
    for (int f : food.sequence)
        if (f > 0) frames.push_back(f);
    if (frames.empty()) return {"still", {1}, 0, false};
    return {"normal", frames, food.sequenceMs, true};
}

}  // namespace stallora::cooking
