// Decimal numbers read from text the same way on every build (the browser build's library has no
// floating-point from_chars): an optional "-", digits with at most one ".", and an exponent only
// when asked for. No spaces, no "+", no hexadecimal, no "inf" or "nan".
#pragma once

#include <optional>
#include <string_view>

namespace stallora::platform {

std::optional<double> parseDecimal(std::string_view text, bool allowExponent = true);

}  // namespace stallora::platform
