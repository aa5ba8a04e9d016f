// JSON from outside within bounds: refused before any tree is built when it is too large or
// nested too deep, so nothing later recurses through it.
#include <gtest/gtest.h>

#include "platform/json_bounds.h"

namespace stallora::platform {
namespace {

std::string arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonBounds, RefusesWhatIsTooLargeTooDeepOrMalformed) {
    const JsonBounds small{100, 4};
    struct Case {
        std::string text;
        JsonRefusal why;
    };
    const Case cases[] = {
        {R"({"a": [1, {"b": 2}]})", JsonRefusal::None},
        {arrays(4), JsonRefusal::None},
        {arrays(5), JsonRefusal::TooDeep},
        {R"({"a": {"b": {"c": {"d": 1}}}})", JsonRefusal::None},
        {R"({"a": {"b": {"c": {"d": {}}}}})", JsonRefusal::TooDeep},
        {R"(["[[[[[[", "]]]]"])", JsonRefusal::None},  // brackets inside strings are text
        {arrays(1'000'000).substr(0, 90), JsonRefusal::TooDeep},  // unfinished, but too deep first
        {std::string(101, ' '), JsonRefusal::TooLarge},
        {std::string(100, ' ') , JsonRefusal::Malformed},
        {"[1, 2", JsonRefusal::Malformed},
        {"{\"a\": 1} {}", JsonRefusal::Malformed},
        {"", JsonRefusal::Malformed},
        {"nan", JsonRefusal::Malformed},
    };
    for (const Case& c : cases) {
        JsonRefusal why = JsonRefusal::Malformed;
        nlohmann::json value = parseJsonBounded(c.text, small, &why);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 40);
        EXPECT_EQ(value.is_discarded(), c.why != JsonRefusal::None) << c.text.substr(0, 40);
    }
}

TEST(JsonBounds, TheDefaultsTakeARecordAndRefuseAHostileOne) {
    EXPECT_FALSE(parseJsonBounded(R"({"scores": [1, 2, 3], "extra": )" + arrays(62) + "}").is_discarded());
    EXPECT_TRUE(parseJsonBounded(arrays(100'000)).is_discarded());
    EXPECT_TRUE(parseJsonBounded("\"" + std::string(std::size_t{1} << 20, 'a') + "\"").is_discarded());
}

}  // namespace
}  // namespace stallora::platform
