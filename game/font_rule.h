// The font rule of start-up: the game's own fonts, or "Helvetica" on old phone systems that
// cannot show them.
#pragma once

#include <string>

#include "platform/device.h"

namespace stallora::game {

struct FontChoice {
    std::string numberFontName;
    std::string textFontName;
    double fontSize = 22;
};

// Custom fonts, except on a real phone (not the simulator) whose system major version is below 4
// and whose version text does not begin with "3.2".
FontChoice fontRule(const platform::DeviceProfile& device);

// The whole number before the first dot of a version text ("4.4.2" gives 4); 0 when none.
int majorVersion(const std::string& version);

}  // namespace stallora::game
