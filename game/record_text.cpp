#include "game/record_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace stallora::game {

namespace {

constexpr std::size_t kShownTokenChars = 40;
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr const char* kLargestDouble = "1.7976931348623157e308";

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The code unit of "\uXXXX" at `at` (pointing at the backslash), or -1 when there is none.
long escapedUnit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!isHex(text[i])) return -1;
    return std::stol(std::string(text.substr(at + 2, 4)), nullptr, 16);
}

// The length of the well-formed UTF-8 sequence starting at `at`, or 0 when it is not one; the
// ranges the JSON decoder accepts (no overlong forms, no surrogates, nothing beyond U+10FFFF).
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) -> unsigned { return i < text.size() ? (unsigned char)text[i] : 0x100; };
    const auto within = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    unsigned b0 = byte(at);
    if (b0 < 0x80) return 1;
    if (within(b0, 0xC2, 0xDF)) return within(byte(at + 1), 0x80, 0xBF) ? 2 : 0;
    unsigned lo = 0x80, hi = 0xBF;
    std::size_t length = 0;
    if (b0 == 0xE0) lo = 0xA0, length = 3;
    else if (within(b0, 0xE1, 0xEC) || within(b0, 0xEE, 0xEF)) length = 3;
    else if (b0 == 0xED) hi = 0x9F, length = 3;
    else if (b0 == 0xF0) lo = 0x90, length = 4;
    else if (within(b0, 0xF1, 0xF3)) length = 4;
    else if (b0 == 0xF4) hi = 0x8F, length = 4;
    else return 0;
    if (!within(byte(at + 1), lo, hi)) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!within(byte(at + i), 0x80, 0xBF)) return 0;
    return length;
}

enum class BadText { None, Surrogate, NotUtf8 };

// The body of a string token (between its quotes) with each lone surrogate escape and each byte
// that is not UTF-8 made U+FFFD. Anything else, a malformed escape included, is left for the
// decoder to judge.
std::string mendString(std::string_view body, BadText& bad) {
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size();) {
        char c = body[i];
        if (c == '\\') {
            long unit = escapedUnit(body, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                long next = escapedUnit(body, i + 6);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    out.append(body.substr(i, 12));
                    i += 12;
                    continue;
                }
            }
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                out += "\\ufffd";
                if (bad == BadText::None) bad = BadText::Surrogate;
                i += 6;
                continue;
            }
            out.append(body.substr(i, std::min<std::size_t>(2, body.size() - i)));
            i += 2;
            continue;
        }
        std::size_t length = utf8Length(body, i);
        if (length == 0) {
            out += kReplacement;
            if (bad == BadText::None) bad = BadText::NotUtf8;
            ++i;
            continue;
        }
        out.append(body.substr(i, length));
        i += length;
    }
    return out;
}

// The JSON form of a number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool wellFormedNumber(std::string_view token) {
    std::size_t i = 0;
    const auto digits = [&] {
        std::size_t from = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
        return i - from;
    };
    if (i < token.size() && token[i] == '-') ++i;
    if (i < token.size() && token[i] == '0') ++i;
    else if (digits() == 0) return false;
    if (i < token.size() && token[i] == '.' && (++i, digits() == 0)) return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == token.size();
}

// True for a number token that no double holds: it reads as infinite.
bool beyondAnyDouble(const std::string& token) {
    if (!wellFormedNumber(token)) return false;  // malformed: for the decoder to refuse
    std::istringstream in(token);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // Out of range reads as the largest double (or infinity) with the stream failed; a number too
    // small to hold reads as 0 or nearly, which the decoder takes.
    return in.fail() && (std::isinf(value) || std::fabs(value) == std::numeric_limits<double>::max());
}

std::string describe(BadText bad) {
    return bad == BadText::Surrogate ? "text with a lone surrogate" : "text with bytes that are not UTF-8";
}

bool numberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The place of the closing quote of the string token whose opening quote is at `at`, or the
// text's size when it is never closed.
std::size_t closingQuote(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i;
    }
    return text.size();
}

std::string decodedKey(const std::string& body) {
    Record key = Record::parse("\"" + body + "\"", nullptr, false);
    return key.is_string() ? key.get<std::string>() : body;
}

class Mender {
public:
    std::string mended;
    std::vector<MendedValue> notes;
    std::vector<std::string> keys;

    void run(std::string_view text) {
        mended.reserve(text.size());
        for (std::size_t i = 0; i < text.size();) {
            char c = text[i];
            if (c == '"') {
                i = string(text, i);
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                i = numberToken(text, i);
            } else {
                structural(c);
                mended += c;
                ++i;
            }
        }
    }

private:
    bool atTopObject() const { return open_.size() == 1 && open_.front() == '{'; }

    void structural(char c) {
        if (c == '{' || c == '[') {
            open_.push_back(c);
            if (atTopObject()) expectKey_ = true;
        } else if ((c == '}' || c == ']') && !open_.empty()) {
            open_.pop_back();
        } else if (c == ',' && atTopObject()) {
            expectKey_ = true;
        }
    }

    // The first mended value of the current key is the one its console line names. What it held is
    // `what`, after the value itself where that may be shown (never a password's).
    void note(const std::string& value, const std::string& what) {
        if (open_.empty()) return;  // in no object: the whole text is not a record anyway
        for (const MendedValue& seen : notes)
            if (seen.key == key_) return;
        bool shown = !value.empty() && key_ != "password";
        notes.push_back({key_, shown ? value + " (" + what + ")" : what});
    }

    std::size_t string(std::string_view text, std::size_t at) {
        std::size_t quote = closingQuote(text, at);
        BadText bad = BadText::None;
        std::string fixed = mendString(text.substr(at + 1, quote - at - 1), bad);
        mended += '"';
        mended += fixed;
        if (quote < text.size()) mended += '"';
        if (atTopObject() && expectKey_) {
            expectKey_ = false;
            key_ = decodedKey(fixed);
            keys.push_back(key_);
            if (bad != BadText::None) note("", "a name of " + describe(bad));
        } else if (bad != BadText::None) {
            note("", describe(bad));
        }
        return std::min(quote + 1, text.size());
    }

    std::size_t numberToken(std::string_view text, std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && numberChar(text[end])) ++end;
        std::string token(text.substr(at, end - at));
        if (!beyondAnyDouble(token)) {
            mended += token;
            return end;
        }
        mended += token.front() == '-' ? std::string("-") + kLargestDouble : std::string(kLargestDouble);
        std::string shown = token.size() > kShownTokenChars ? token.substr(0, kShownTokenChars) + "..." : token;
        note(shown, "a number beyond the largest");
        return end;
    }

    std::vector<char> open_;  // the arrays and objects open here, outermost first
    bool expectKey_ = false;
    std::string key_;
};

}  // namespace

RecordText readRecordText(std::string_view text) {
    RecordText out;
    if (text.size() > kMaxRecordBytes) {
        out.record = Record(Record::value_t::discarded);
        out.refusal = platform::JsonRefusal::TooLarge;
        return out;
    }
    Mender mender;
    mender.run(text);
    // Mending may lengthen the text a little: the bound is the file's, checked above.
    platform::JsonBounds bounds{std::max(kMaxRecordBytes, mender.mended.size()), kMaxRecordDepth};
    out.record = platform::parseJsonBounded(mender.mended, bounds, &out.refusal);
    if (out.record.is_object()) {
        out.mended = std::move(mender.notes);
        out.keys = std::move(mender.keys);
    }
    return out;
}

}  // namespace stallora::game
