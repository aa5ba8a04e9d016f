// Decoding the cloud service's answers: JSON within bounds, so that a broken or hostile server
// can neither exhaust the stack with a deeply nested answer nor hand over more than the HTTP
// client takes.
#pragma once

#include <string_view>

#include "platform/json_bounds.h"

namespace stallora::cloud {

inline constexpr platform::JsonBounds kAnswerBounds{std::size_t{8} << 20, 64};

// The decoded answer, or a discarded value when it is not JSON within the bounds.
inline nlohmann::json decodeAnswer(std::string_view text) { return platform::parseJsonBounded(text, kAnswerBounds); }

}  // namespace stallora::cloud
