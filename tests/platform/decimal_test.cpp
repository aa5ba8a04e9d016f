// Decimal numbers from text: what passes, what does not, with and without an exponent.
#include <gtest/gtest.h>

#include "platform/decimal.h"

namespace stallora::platform {
namespace {

TEST(Decimal, ReadsPlainDecimalsOnly) {
    struct Case {
        const char* text;
        // Whether an exponent is allowed: "1e3" is 1000 with it and refused without.
        bool exponent;
        // Empty means the text is refused as a whole. That includes 1e999, which is too large for
        // a double and must not come back as infinity.
        std::optional<double> value;
    } cases[] = {
        {"20", true, 20},        {"-0.5", true, -0.5},   {".5", true, 0.5},      {"5.", true, 5},
        {"1e3", true, 1000},     {"1e3", false, {}},     {"2.5E-1", true, 0.25}, {"", true, {}},
        {"-", true, {}},         {".", true, {}},        {"+1", true, {}},       {" 1", true, {}},
        {"1 ", true, {}},        {"0x10", true, {}},     {"inf", true, {}},      {"nan", true, {}},
        {"1e", true, {}},        {"1e999", true, {}},    {"1.2.3", true, {}},    {"12abc", true, {}},
    };
    for (const auto& c : cases) {
        // Names the failing row; the quotes make leading and trailing spaces visible.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(parseDecimal(c.text, c.exponent), c.value);
    }
}

}  // namespace
}  // namespace stallora::platform
