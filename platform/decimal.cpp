/*
 * Checks that the whole text has the shape of a decimal number, then lets strtod convert it; a
 * wrong shape or a value out of range gives nullopt.
 */
#include "platform/decimal.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace stallora::platform {

namespace {
bool digitAt(std::string_view text, std::size_t i) {
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}
}  // namespace

std::optional<double> parseDecimal(std::string_view text, bool allowExponent) {
    // The shape first, so that strtod reads nothing more than a plain decimal number.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    // Digits on either side of the point will do: "5." and ".5" pass, "-" and "." fail.
    bool digits = false;
    while (digitAt(text, i)) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digitAt(text, i)) ++i, digits = true;
    }
    if (!digits) return std::nullopt;
    if (allowExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (!digitAt(text, i)) return std::nullopt;
        while (digitAt(text, i)) ++i;
    }
    if (i != text.size()) return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise.
    std::string copy(text);
    // strtod leaves errno alone on success, so an old ERANGE would reject a good number.
    errno = 0;
    double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace stallora::platform
