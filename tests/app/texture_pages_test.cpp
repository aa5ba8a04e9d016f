// Texture pages stay within what the renderer takes. A phone's GPU may take only 2048 pixels a
// side: STALLORA_MAX_TEXTURE_SIZE makes the desktop keep to that, and the busiest kitchen at
// 1920 × 1080 (whose customers' sheets fill larger pages otherwise) must look the same.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "app/frame_fixture.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/records.h"

namespace stallora::app {
namespace {

class TexturePagesTest : public FrameTest {
protected:
    void TearDown() override {
        unsetenv("STALLORA_MAX_TEXTURE_SIZE");
        FrameTest::TearDown();
    }
    // Level 13 with the best tools, three seconds in; its frame, and the largest page side held.
    std::vector<std::uint32_t> kitchen(const char* maxTexture, int& largestPage) {
        if (maxTexture) setenv("STALLORA_MAX_TEXTURE_SIZE", maxTexture, 1);
        else unsetenv("STALLORA_MAX_TEXTURE_SIZE");
        std::ofstream(docs_.path() / game::kStoreFile)
            << R"({"wok": true, "wok9": true, "spatula10": true, "knife2": true, "rice": true, "noodle": true})";
        launch("android-16x9");
        game::seedGameRandom(7);
        game::globals().level = 13;
        rt().scenes.gotoScene("playlevel");
        rt().advance(3000);
        rt().renderer().drawFrame(rt().stage(), rt().background);
        largestPage = rt().renderer().textures().largestPageSide();
        return lastFramePixels();
    }
};

TEST_F(TexturePagesTest, APhonesLimitKeepsPagesWithinItAndTheKitchenLooksTheSame) {
    int free = 0, limited = 0;
    std::vector<std::uint32_t> asMade = kitchen(nullptr, free);
    std::vector<std::uint32_t> underLimit = kitchen("2048", limited);
    EXPECT_GT(free, 2048) << "the kitchen no longer needs pages this large: the test shows nothing";
    EXPECT_LE(limited, 2048);
    EXPECT_GT(limited, 0);
    ASSERT_EQ(asMade.size(), underLimit.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < asMade.size(); ++i) differ += asMade[i] != underLimit[i];
    EXPECT_EQ(differ, 0u) << "of " << asMade.size() << " pixels";
}

TEST_F(TexturePagesTest, ALimitThatIsNoSizeIsSaidAndIgnored) {
    for (const char* bad : {"big", "12", "2048px"}) {
        SCOPED_TRACE(bad);
        setenv("STALLORA_MAX_TEXTURE_SIZE", bad, 1);
        launch("iphone");
        EXPECT_EQ(rt().renderer().textures().maxPageSide(), platform::kMaxPageSide);
    }
    setenv("STALLORA_MAX_TEXTURE_SIZE", "1024", 1);
    launch("iphone");
    EXPECT_EQ(rt().renderer().textures().maxPageSide(), 1024);
}

}  // namespace
}  // namespace stallora::app
