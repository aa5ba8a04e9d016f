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
// Characters (code points) of a valid UTF-8 text.
std::size_t characterCount(std::string_view text);
// A name other players may see: no control characters (which drive terminals and break lines),
// no format characters (zero widths, the byte order mark, bidirectional controls, which hide or
// reorder text) and no line or paragraph separators, no more than 4 combining marks on one
// character, and something that shows: a name of spaces alone looks empty. "" passes (no name).
// Valid UTF-8 only.
bool isShowableName(std::string_view text);
// What a login name is compared by: without the spaces around it and with ASCII letters in lower
// case, so "Case@Mail.com", "case@mail.com" and " case@mail.com" are one account (the name is
// kept as typed, for display).
std::string loginKey(std::string_view name);

// An optional "-" and 1 to 18 decimal digits, nothing else.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);
// 1 to maxDigits decimal digits, nothing else (no sign).
std::optional<int> parseDigits(std::string_view text, std::size_t maxDigits);

// 1 to maxLength characters, each accepted by `allowed`.
bool isWord(std::string_view text, std::size_t maxLength, bool (*allowed)(char));
bool isLowerIdChar(char c);  // a-z, 0-9, "_"
bool isNameChar(char c);     // A-Z, a-z, 0-9, "_"

}  // namespace stallora::server
