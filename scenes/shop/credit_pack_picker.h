// The credit-pack picker: a black veil fading in over the whole screen, a picker wheel of the
// nine pack labels (the cancel row first), turned to the 15000-credit pack, and a wide OK button
// below it. Releasing OK closes it all and reports the label the wheel was turned to.
#pragma once

#include <functional>
#include <string>

#include "platform/display/display.h"

namespace stallora::shop {

inline constexpr const char* kCreditPackPickerName = "creditPackPicker";
inline constexpr const char* kCreditPackWheelId = "creditPacks";
inline constexpr const char* kCreditPackOkId = "creditPacksOk";

// Opens the picker in `parent`; `chosen` hears the wheel's text once OK is released.
platform::Handle<platform::Group> openCreditPackPicker(platform::Group& parent, const std::string& lang,
                                                       std::function<void(const std::string& label)> chosen);

}  // namespace stallora::shop
