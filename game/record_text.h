// Reading a record file's text when one of its values is beyond what a decoded record can hold:
// a number too large for any double (1e400), a lone UTF-16 surrogate ("\ud800") or bytes that are
// not UTF-8. The JSON decoder refuses the whole text for any one of them, which would lose every
// other key of the file; so such a value is mended first (the largest double of its sign, U+FFFD
// for each bad character) and the keys it belonged to are named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/records.h"
#include "platform/json_bounds.h"

namespace stallora::game {

// A value mended before decoding: the top-level key it lies in (as decoded), and what it held,
// in a few words for a console line (never its text when it is a password's).
struct MendedValue {
    std::string key;
    std::string held;
};

struct RecordText {
    Record record;  // discarded (is_discarded) when the text is not JSON within the bounds
    platform::JsonRefusal refusal = platform::JsonRefusal::None;
    std::vector<MendedValue> mended;  // one entry a key, in the order written
    std::vector<std::string> keys;    // the object's keys in the order written, repeats included
};

// Decodes a record file's text within the record bounds, mending values the decoder cannot hold.
RecordText readRecordText(std::string_view text);

}  // namespace stallora::game
