// Pictures made on worker threads change nothing a headless run shows: the same scripted level,
// through its loading scene, dumps the same trees and texture memory at every second and draws
// the same screenshots with one picture thread as with several.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cooking/whole_level_touches.h"
#include "frame/game_run.h"

namespace stallora::app {
namespace {

constexpr int kSeconds = 116;  // the level's 113 s after the loading scene, and its results

std::string script() {
    std::ostringstream out;
    out << "0 set level 2\n0 scene loadlevel\n" << cooking::testing::wholeLevelTouches(1100);
    for (int s = 1; s <= kSeconds; ++s) out << s * 1000 << " dump second" << s << ".json\n";
    for (int s : {2, 7, 60, kSeconds}) out << s * 1000 << " screenshot second" << s << ".png\n";
    out << kSeconds * 1000 + 100 << " quit\n";
    return out.str();
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PictureThreads, AHeadlessLevelIsTheSameWithOneThreadAsWithSeveral) {
    std::ifstream store(std::string(STALLORA_SOURCE_DIR) + "/tests/cooking/whole_level_store.json");
    std::ostringstream storeText;
    storeText << store.rdbuf();
    frame::GameFolder one, several;
    for (auto* game : {&one, &several}) game->writeDocument("storeSettings.json", storeText.str());
    frame::GameRun a = one.run(script(), {"--device", "iphone", "--seed", "7", "--picture-threads", "1"});
    frame::GameRun b = several.run(script(), {"--device", "iphone", "--seed", "7", "--picture-threads", "4"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    for (int s = 1; s <= kSeconds; ++s) {
        std::string name = "second" + std::to_string(s) + ".json";
        auto dumpA = one.dump(name), dumpB = several.dump(name);
        ASSERT_TRUE(dumpA && dumpB) << name;
        EXPECT_EQ(*dumpA, *dumpB) << name;
        if (s >= 2) {
            EXPECT_EQ((*dumpA)["scene"], "playlevel") << name;
            EXPECT_GT((*dumpA)["textureMemory"].get<long long>(), 1'000'000) << name;
        }
    }
    for (int s : {2, 7, 60, kSeconds}) {
        std::string name = "second" + std::to_string(s) + ".png";
        std::string shotA = readFile(one.file(name));
        EXPECT_GT(shotA.size(), 1000u) << name;
        EXPECT_TRUE(shotA == readFile(several.file(name))) << name;
    }
}

}  // namespace
}  // namespace stallora::app
