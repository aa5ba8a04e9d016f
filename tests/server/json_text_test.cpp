// The hand-written JSON of the profile answers, against what the JSON library writes of the
// same fields: the game's decoder must not see a byte of difference.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/json_text.h"

namespace stallora::server {
namespace {

std::string libraryDump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TEST(JsonText, StringsAndObjectsAreWrittenAsTheLibraryWritesThem) {
    const std::vector<std::string> texts = {
        "", "player1", "cook@stall.hk", "1500", "a \"quoted\" name", "back\\slash", "tab\there",
        "line\nbreak", std::string("nul\0byte", 8), "\x01\x1f\x7f", "Rilva 李", "名字很长的厨师",
        "bad \xff utf-8", "cut \xe6\x9d", "</script>", "emoji \xf0\x9f\x8d\x9c",
    };
    std::vector<std::pair<std::string, std::string>> fields;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        std::string written;
        appendJsonString(written, texts[i]);
        EXPECT_EQ(written, libraryDump(texts[i]));
        std::string name = "field" + std::to_string(i) + (i % 3 == 0 ? "\"" : "");
        fields.emplace_back(name, texts[i]);
        object[name] = texts[i];
    }
    std::string written;
    appendJsonObject(written, fields);
    EXPECT_EQ(written, libraryDump(object));
    std::string empty;
    appendJsonObject(empty, std::vector<std::pair<std::string, std::string>>{});
    EXPECT_EQ(empty, "{}");
}

}  // namespace
}  // namespace stallora::server
