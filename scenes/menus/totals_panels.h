// The main menu's two translucent panels at the right: "Total Score" and "Credits", each with its
// value right-aligned. A value too long to sit beside its label first shrinks a little, then both
// panels grow to the left (their right edges stay), so any saved total reads whole, up to the
// largest whole number a record holds.
#pragma once

#include <string>
#include <vector>

#include "platform/display/display.h"

namespace stallora::menus {

struct TotalsPanel {
    std::string id;     // "totalScore", "credits"
    std::string label;  // the language's label
    long long value;
    double y;
};

// The panels, one under the other, sharing one width; the value texts are named "value".
void buildTotalsPanels(platform::Group& view, const std::vector<TotalsPanel>& panels);

}  // namespace stallora::menus
