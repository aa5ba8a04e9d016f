/*
 * Chooses the start-up fonts by turning the device's version text into a major number and testing
 * it.
 */
#include "game/font_rule.h"

#include <cctype>

namespace stallora::game {

int majorVersion(const std::string& version) {
    int major = 0;
    for (char c : version) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        major = major * 10 + (c - '0');
        // Tested after every digit, so the result cannot pass 1000009.
        if (major > 100000) break;  // a silly version text must not overflow
    }
    return major;
}

FontChoice fontRule(const platform::DeviceProfile& device) {
    FontChoice fonts{"JotiOne-Regular", "PermanentMarker", 22};
    // Text without a leading digit gives 0 and counts as old.
    bool oldSystem = majorVersion(device.platformVersion) < 4 && device.platformVersion.rfind("3.2", 0) != 0;
    if (!device.simulator && oldSystem) {
        fonts.numberFontName = "Helvetica";
        fonts.textFontName = "Helvetica";
    }
    return fonts;
}

}  // namespace stallora::game
