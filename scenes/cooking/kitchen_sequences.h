// The frame sequences of the kitchen's strips: customers, flames, sparkles, the beer's opening
// and the counter's raw foods, as data for the view's sprites.
#pragma once

#include <string_view>
#include <vector>

#include "scenes/cooking/kitchen_layout.h"
#include "scenes/level/sprites.h"

namespace stallora::cooking {

using level::FrameSequence;

// Every sequence of the customer: "normal", the orderers' "order", "angry" and "wrong", the six
// eating sequences and "drink". Frames follow the customer's strip: guestH's are its own; the
// others have the idle poses first, then (orderers) ordering, anger and complaint, then three
// frames for each food in the order clam, crab, lobster, shrimp, rice, noodle, then drinking to
// the end of the strip.
std::vector<FrameSequence> customerSequences(const Customer& customer);

inline constexpr int kFlameFrames = 2;
inline constexpr int kFlameLoopMs = 200;
inline constexpr int kSparkleFrames = 2;
inline constexpr int kSparkleLoopMs = 400;
inline constexpr int kBeerFrames = 6;
// The bottle opening, played once.
FrameSequence beerOpening();
// The counter food's looping sequence (a single still frame for still pictures).
FrameSequence counterSequence(const CounterFood& food);

}  // namespace stallora::cooking
