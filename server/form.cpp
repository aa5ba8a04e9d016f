#include "server/form.h"

namespace stallora::server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits have to be present: in "%4" i + 2 equals the size, 2, so it is
            // refused, while "%41" gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<Params> parseForm(std::string_view text) {
    Params params;
    std::size_t start = 0;
    // start may equal the size, which reads an empty last entry after a trailing "&". The next
    // start is then size + 1 and ends the loop, as it does when find gave no "&".
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view entry = text.substr(start, end - start);
        if (!entry.empty()) {
            // Only the first "=" splits: "a=b=c" gives "a" and "b=c", and "flag" gives "flag" with
            // an empty value.
            std::size_t eq = entry.find('=');
            std::string_view rawKey = entry.substr(0, eq);
            std::string_view rawValue =
                eq == std::string_view::npos ? std::string_view{} : entry.substr(eq + 1);
            auto key = decodeComponent(rawKey);
            auto value = decodeComponent(rawValue);
            // One bad entry refuses the whole text. An empty key ("=x") counts as bad, while empty
            // entries ("a=1&&b=2") are skipped; repeated keys are kept in order.
            if (!key || !value || key->empty()) return std::nullopt;
            params.emplace_back(std::move(*key), std::move(*value));
        }
        start = end + 1;
    }
    return params;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) return false;  // a NUL byte would cut the text short further on
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The whole sequence has to fit, which keeps the reads below within text.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that two bytes require, so it is refused as overlong.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// Decodes the code point at text[i] of a valid UTF-8 text and moves i past it.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k <= extra && i + k < text.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        // Continuation bytes (10xxxxxx) are skipped, so C3 A9 counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

namespace {

// Format characters (Unicode's Cf) a name could hide in or reorder with: zero widths, joiners,
// the byte order mark, the soft hyphen, invisible operators, tags; and the line and paragraph
// separators, which break a line as a line feed does.
bool invisibleOrBreaking(std::uint32_t cp) {
    return cp == 0x00AD || cp == 0x061C || cp == 0x070F || cp == 0x180E || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF ||
           (cp >= 0xFFF9 && cp <= 0xFFFB) || (cp >= 0x110BD && cp <= 0x110BD) || (cp >= 0x1D173 && cp <= 0x1D17A) ||
           (cp >= 0xE0000 && cp <= 0xE007F);
}

// Combining marks of the blocks made of them: they stack on the character before.
bool combiningMark(std::uint32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0483 && cp <= 0x0489) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE20 && cp <= 0xFE2F);
}

// Space of any width: a name of nothing else looks empty.
bool blank(std::uint32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000 || cp == 0x3164 || cp == 0xFFA0 || cp == 0x115F || cp == 0x1160;
}

// More marks than this on one character is no script's need, only a way to paint over others.
constexpr int kMaxMarksInARow = 4;

}  // namespace

bool isShowableName(std::string_view text) {
    bool seen = false;  // a character that shows
    int marks = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = nextCodePoint(text, i);
        bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
        if (control || invisibleOrBreaking(cp)) return false;
        if (combiningMark(cp)) {
            if (++marks > kMaxMarksInARow) return false;
            continue;
        }
        marks = 0;
        seen = seen || !blank(cp);
    }
    // An empty text is no name at all (the game sends "" for one it does not have).
    return seen || text.empty();
}

std::string loginKey(std::string_view name) {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    // Eighteen digits stay below 10^18, well within int64, so neither the sum nor the negation can
    // overflow. A lone "-" leaves no digits and is refused.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<int> parseDigits(std::string_view text, std::size_t maxDigits) {
    // Nine digits reach at most 999,999,999, which fits a 32-bit int; a maxDigits above 9 refuses
    // every text.
    if (text.empty() || text.size() > maxDigits || maxDigits > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isWord(std::string_view text, std::size_t maxLength, bool (*allowed)(char)) {
    // maxLength counts bytes, which equals characters as long as allowed accepts ASCII only.
    if (text.empty() || text.size() > maxLength) return false;
    for (char c : text) {
        if (!allowed(c)) return false;
    }
    return true;
}

bool isLowerIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

bool isNameChar(char c) { return isLowerIdChar(c) || (c >= 'A' && c <= 'Z'); }

}  // namespace stallora::server
