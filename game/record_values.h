// Checking loaded values against the kind their key must hold, and bringing a wrongly typed one
// back to its kind where its meaning is plain (used by the record loaders).
#pragma once

#include <optional>

#include "game/record_keys.h"
#include "game/records.h"

namespace stallora::game {

// The value as a whole number: an integer, or a double without fraction (12.0); else nothing.
std::optional<long long> wholeNumber(const Record& value);

// What became of a loaded value.
enum class Repair {
    Kept,       // of its kind (12.0 is rewritten as 12, a short score list padded to ten)
    Converted,  // of another kind, but plain in meaning: 1/0, "1"/"0" or "true"/"false" for a flag, "777"
                // or 12345.5 (rounded down) for a whole number, beyond the largest one saturated
    Dropped,    // meaningless for its key: read as missing
};
// Brings the value to its key's kind in place; a Dropped value is left as it was (the caller
// removes its key).
Repair repairValue(ValueKind kind, Record& value);

}  // namespace stallora::game
