// Typed reads of record values, their repair, and the records of new files.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "game/edition.h"
#include "game/record_values.h"
#include "game/records.h"

namespace stallora::game {

namespace {

constexpr long long kLargest = std::numeric_limits<long long>::max();
constexpr long long kSmallest = std::numeric_limits<long long>::min();

// The pointer points into `r` itself, so it holds only while the record is neither changed nor
// destroyed. A record that is not an object has no keys and gives null, which the typed reads
// below turn into their default.
const Record* findValue(const Record& r, const std::string& key) {
    if (!r.is_object()) return nullptr;
    auto it = r.find(key);
    return it == r.end() ? nullptr : &*it;
}

Record newValue(const RecordKey& key) {
    switch (key.kind) {
        case ValueKind::WholeNumber: return key.newNumber;
        case ValueKind::Flag: return key.newFlag;
        case ValueKind::Text:
        case ValueKind::Code: return "";
        case ValueKind::TenScores: return Record(std::vector<long long>(kScoreCount, key.newNumber));
    }
    return nullptr;
}

// "777", "-5" or "+5": decimal digits only, saturated beyond the largest whole number.
std::optional<long long> decimalText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The sign is already gone here, so a lone "-" is refused as empty, and " 7" or "12.5" fails
    // on its first character that is not a digit.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The negative side reaches one further: 9223372036854775808 is in range after a minus sign,
    // but without one it is cut to 9223372036854775807.
    const unsigned long long limit = static_cast<unsigned long long>(kLargest) + (negative ? 1 : 0);
    // On overflow from_chars leaves `magnitude` at 0, so the error code has to be tested as well,
    // or a text of thirty nines would read as 0.
    if (ec == std::errc::result_out_of_range || magnitude > limit) magnitude = limit;
    // Modular in C++20: the negated magnitude is the negative number, the smallest one included.
    return negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
}

// A number of another form as a whole number: rounded down, saturated at the ends.
std::optional<long long> convertedNumber(const Record& value) {
    if (value.is_number_unsigned()) return kLargest;  // only those beyond the largest get here
    if (value.is_number_float()) {
        // Floor goes down for negative numbers too: -2.5 becomes -3, not -2.
        double d = std::floor(value.get<double>());
        if (std::isnan(d)) return std::nullopt;
        // Casting a double outside the range of long long is undefined, so both ends are cut off a
        // little inside it (the range ends near 9.223e18). Infinities end here as well.
        if (d >= 9.2e18) return kLargest;
        if (d <= -9.2e18) return kSmallest;
        return static_cast<long long>(d);
    }
    if (value.is_string()) return decimalText(value.get_ref<const std::string&>());
    return std::nullopt;
}

// The strict reading comes first, so 12.0 counts as Kept though it is stored anew as 12; only what
// it refuses is converted. A dropped value is not written to.
Repair repairNumber(Record& value) {
    if (auto n = wholeNumber(value)) {
        value = *n;
        return Repair::Kept;
    }
    if (auto n = convertedNumber(value)) {
        value = *n;
        return Repair::Converted;
    }
    return Repair::Dropped;
}

Repair repairFlag(Record& value) {
    if (value.is_boolean()) return Repair::Kept;
    auto n = wholeNumber(value);
    if (n && (*n == 0 || *n == 1)) {
        value = *n == 1;
        return Repair::Converted;
    }
    // The service writes its flags as the texts "1" and "0"; other tools write "true" and "false".
    if (value.is_string() && (value == "true" || value == "false" || value == "1" || value == "0")) {
        value = value == "true" || value == "1";
        return Repair::Converted;
    }
    return Repair::Dropped;
}

Repair repairScores(Record& value) {
    if (!value.is_array()) return Repair::Dropped;
    Repair result = Repair::Kept;
    std::vector<long long> scores;
    for (Record entry : value) {
        Repair r = repairNumber(entry);
        // One converted or meaningless entry marks the whole list Converted; a wrong length alone
        // leaves it Kept. [5, "7", null] becomes 5, 7 and eight zeros, Converted.
        if (r != Repair::Kept) result = Repair::Converted;
        // A place that holds no number at all is an empty place.
        scores.push_back(r == Repair::Dropped ? 0 : entry.get<long long>());
    }
    // Readers index all ten places: keep the list exactly ten long.
    scores.resize(kScoreCount, 0);
    value = scores;
    return result;
}

// A null is no value at all (read as missing); any other value that is not text names no code.
Repair repairCode(Record& value) {
    if (value.is_string()) return Repair::Kept;
    if (value.is_null()) return Repair::Dropped;
    value = "";
    return Repair::Converted;
}

}  // namespace

std::optional<long long> wholeNumber(const Record& value) {
    // Unsigned values must be tested first: is_number_integer is true for them too, and one beyond
    // the largest long long would come out wrong from the plain read below.
    if (value.is_number_unsigned()) {
        auto n = value.get<unsigned long long>();
        if (n > static_cast<unsigned long long>(kLargest)) return std::nullopt;
        return static_cast<long long>(n);
    }
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        // 12.0 is a whole number written by a tool that knows only doubles; 12.5 is not.
        double d = value.get<double>();
        // The bound keeps the cast within range. A double from 9.0e18 up is refused here, and
        // repairNumber then takes it through convertedNumber.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18) return static_cast<long long>(d);
    }
    return std::nullopt;
}

Repair repairValue(ValueKind kind, Record& value) {
    switch (kind) {
        case ValueKind::WholeNumber: return repairNumber(value);
        case ValueKind::Flag: return repairFlag(value);
        case ValueKind::Text: return value.is_string() ? Repair::Kept : Repair::Dropped;
        case ValueKind::TenScores: return repairScores(value);
        case ValueKind::Code: return repairCode(value);
    }
    return Repair::Dropped;
}

// Nothing is converted in these reads: a 1 or "true" that has not been through repairValue reads
// as false here, just as recordInt gives 0 for "777".
bool recordBool(const Record& r, const std::string& key) {
    const Record* v = findValue(r, key);
    return v != nullptr && v->is_boolean() && v->get<bool>();
}

long long recordInt(const Record& r, const std::string& key) {
    const Record* v = findValue(r, key);
    return v == nullptr ? 0 : wholeNumber(*v).value_or(0);
}

std::string recordText(const Record& r, const std::string& key) {
    const Record* v = findValue(r, key);
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

std::array<long long, kScoreCount> recordScores(const Record& settings) {
    std::array<long long, kScoreCount> scores{};
    const Record* list = findValue(settings, "scores");
    if (list == nullptr || !list->is_array()) return scores;
    // Stops at the shorter of the two lengths, so places missing from the list stay 0 and entries
    // past the tenth are ignored.
    for (std::size_t i = 0; i < scores.size() && i < list->size(); ++i) {
        scores[i] = wholeNumber((*list)[i]).value_or(0);
    }
    return scores;
}

Record newSettingsRecord() {
    Record r = Record::object();
    for (const auto& key : kSettingsKeys) r[key.key] = newValue(key);
    return r;
}

Record newStoreRecord() {
    Record r = Record::object();
    for (const char* key : kStoreItemKeys) r[key] = false;
    for (const char* key : kStoreLevelKeys) r[key] = false;
    return r;
}

Record newLanguageRecord() {
    Record r = Record::object();
    // No `lang` tells the Zarvik splash that the first-run language choice is still to come.
    if (!zarvik()) r[kLanguageKey.key] = kNewLanguage;
    return r;
}

Record newLevelPageRecord() {
    // A braced list of pairs that start with a string becomes a JSON object, here
    // {"currentPage":1}.
    return Record{{kLevelPageKey.key, newValue(kLevelPageKey)}};
}

Record newAlertRecord() {
    return Record{{kAlertKey.key, newValue(kAlertKey)}};
}

}  // namespace stallora::game
