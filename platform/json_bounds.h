// Decoding JSON that comes from outside the program (saved files, configuration, network
// answers) within bounds on its size and its nesting. A value nested thousands deep is decoded
// by nlohmann without trouble, but copying, comparing or printing it recurses once per level and
// overflows the stack; so such a text is refused before a tree is ever built.
// Header-only, so that the cloud service (which links none of the platform) can use it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace stallora::platform {

struct JsonBounds {
    std::size_t maxBytes = std::size_t{1} << 20;  // a saved record is a few KB
    std::size_t maxDepth = 64;                    // records nest two deep
};

enum class JsonRefusal { None, TooLarge, TooDeep, Malformed };

namespace detail {

// A first pass that builds nothing: it only counts how deep arrays and objects open, and stops
// at the first one beyond the bound (nlohmann's own parser keeps its state on the heap).
class JsonDepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonDepthCheck(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        malformed_ = true;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    bool malformed() const { return malformed_; }

private:
    bool open() {
        if (++depth_ > maxDepth_) tooDeep_ = true;
        return !tooDeep_;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
    bool malformed_ = false;
};

}  // namespace detail

// The decoded value, or a discarded value (`is_discarded()`) when the text is not valid JSON or
// goes beyond the bounds; `why` (when given) says which.
inline nlohmann::json parseJsonBounded(std::string_view text, const JsonBounds& bounds = {},
                                       JsonRefusal* why = nullptr) {
    const auto refuse = [why](JsonRefusal reason) {
        if (why) *why = reason;
        return nlohmann::json(nlohmann::json::value_t::discarded);
    };
    if (text.size() > bounds.maxBytes) return refuse(JsonRefusal::TooLarge);
    detail::JsonDepthCheck check(bounds.maxDepth);
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &check,
                                              nlohmann::json::input_format_t::json, true, false);
    if (check.tooDeep()) return refuse(JsonRefusal::TooDeep);
    if (!ok || check.malformed()) return refuse(JsonRefusal::Malformed);
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return refuse(JsonRefusal::Malformed);
    if (why) *why = JsonRefusal::None;
    return value;
}

// A few words for a console line: "too large", "nested too deep", "not valid JSON".
inline const char* describeRefusal(JsonRefusal why) {
    switch (why) {
        case JsonRefusal::None: return "valid";
        case JsonRefusal::TooLarge: return "too large";
        case JsonRefusal::TooDeep: return "nested too deep";
        case JsonRefusal::Malformed: return "not valid JSON";
    }
    return "not valid JSON";
}

}  // namespace stallora::platform
