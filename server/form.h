// Reading what the game sends: form-encoded parameter texts, UTF-8 checks and whole numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stallora::server {

using Params = std::vector<std::pair<std::string, std::string>>;

// Decodes "a=1&b=x+y" into pairs ("+" is a space, "%XX" a byte). Nothing on a broken escape.
std::optional<Params> parseForm(std::string_view text);
bool isValidUtf8(std::string_view text);
// An optional "-" and 1 to 18 decimal digits, nothing else.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

}  // namespace stallora::server
