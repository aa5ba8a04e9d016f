// Checking loaded values against the kind their key must hold (used by the record loaders).
#pragma once

#include <optional>

#include "game/record_keys.h"
#include "game/records.h"

namespace stallora::game {

// The value as a whole number: an integer, or a double without fraction (12.0); else nothing.
std::optional<long long> wholeNumber(const Record& value);
// True when the value is of the kind (rewriting 12.0 as 12 and padding a score list to ten).
bool normalizeValue(ValueKind kind, Record& value);

}  // namespace stallora::game
