// Typed reads of record values and the records of new files.
#include <cmath>
#include <limits>

#include "game/edition.h"
#include "game/record_values.h"
#include "game/records.h"

namespace stallora::game {

std::optional<long long> wholeNumber(const Record& value) {
    if (value.is_number_unsigned()) {
        auto n = value.get<unsigned long long>();
        if (n > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(n);
    }
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        // 12.0 is a whole number written by a tool that knows only doubles; 12.5 is not.
        double d = value.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18) return static_cast<long long>(d);
    }
    return std::nullopt;
}

namespace {

const Record* findValue(const Record& r, const std::string& key) {
    if (!r.is_object()) return nullptr;
    auto it = r.find(key);
    return it == r.end() ? nullptr : &*it;
}

Record newValue(const RecordKey& key) {
    switch (key.kind) {
        case ValueKind::WholeNumber: return key.newNumber;
        case ValueKind::Flag: return key.newFlag;
        case ValueKind::Text: return "";
        case ValueKind::TenScores: return Record(std::vector<long long>(kScoreCount, key.newNumber));
    }
    return nullptr;
}

}  // namespace

bool normalizeValue(ValueKind kind, Record& value) {
    switch (kind) {
        case ValueKind::WholeNumber: {
            auto n = wholeNumber(value);
            if (!n) return false;
            value = *n;
            return true;
        }
        case ValueKind::Flag: return value.is_boolean();
        case ValueKind::Text: return value.is_string();
        case ValueKind::TenScores: {
            if (!value.is_array()) return false;
            std::vector<long long> scores;
            for (const auto& entry : value) {
                auto n = wholeNumber(entry);
                if (!n) return false;
                scores.push_back(*n);
            }
            // Readers index all ten places: keep the list exactly ten long.
            scores.resize(kScoreCount, 0);
            value = scores;
            return true;
        }
    }
    return false;
}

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
    return Record{{kLevelPageKey.key, newValue(kLevelPageKey)}};
}

Record newAlertRecord() {
    return Record{{kAlertKey.key, newValue(kAlertKey)}};
}

}  // namespace stallora::game
