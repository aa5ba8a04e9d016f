// The `device` unit: names the kind of device the game was made for. No screen uses it.
#pragma once

#include <string>

namespace stallora::app {

// "android".
const std::string& device();

}  // namespace stallora::app
