// Reading options such as "--config FILE" from the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stallora::app {

// The value of "FLAG VALUE" or "FLAG=VALUE" among the arguments (the last one given wins).
std::optional<std::string> optionValue(int argc, const char* const* argv, std::string_view flag);

}  // namespace stallora::app
