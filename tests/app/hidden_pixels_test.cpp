// What an opaque picture or fill hides is not drawn: the scene's background over the backdrop,
// the pause screen's captured picture over the level. The frames must come out pixel for pixel
// as when everything is drawn over a cleared screen, on screens with bars and without.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/frame_fixture.h"
#include "game/globals.h"

namespace stallora::app {
namespace {

using platform::Renderer;

class HiddenPixelsTest : public FrameTest {
protected:
    // The frame's pixels; with `junk` the screen is first painted a colour no scene uses, so a
    // pixel the frame leaves unwritten shows.
    std::vector<std::uint32_t> drawn(bool skipHidden, bool junk) {
        Renderer& r = rt().renderer();
        if (junk) {
            SDL_SetRenderDrawColor(r.sdl(), 255, 0, 255, 255);
            SDL_RenderClear(r.sdl());
        }
        r.setSkipHidden(skipHidden);
        r.drawFrame(rt().stage(), rt().background);
        r.setSkipHidden(true);
        return lastFramePixels();
    }
    void enter(const std::string& device, const std::string& scene, int level = 0) {
        launch(device);
        if (level > 0) game::globals().level = level;
        rt().scenes.gotoScene(scene);
        rt().advance(1500);
    }
    void pause() {
        rt().input.focusChanged(false);  // as a phone's call does
        rt().advance(400);               // the shade has faded in, the panel and its buttons show
        ASSERT_NE(find("frozen"), nullptr);
    }
    // Drawn with what is hidden skipped, the frame equals the frame with everything drawn.
    void expectSameFrame() {
        std::vector<std::uint32_t> all = drawn(false, false);
        std::vector<std::uint32_t> skipped = drawn(true, true);
        ASSERT_EQ(all.size(), skipped.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < all.size(); ++i) differ += all[i] != skipped[i];
        EXPECT_EQ(differ, 0u) << "of " << all.size() << " pixels";
    }
    long long pixelsDrawn(bool skipHidden) {
        drawn(skipHidden, false);
        return rt().renderer().lastFrame().pixels;
    }
};

TEST_F(HiddenPixelsTest, FramesAreTheSameWithWhatIsHiddenLeftOut) {
    struct Case {
        const char* device;
        const char* scene;
        int level;
        bool paused;
    };
    // Without bars (iphone), with bars beside the background (android-16x9), above and below
    // it (ipad); the pause screen's picture over a busy level.
    const Case cases[] = {
        {"iphone", "playlevel", 13, false},    {"android-16x9", "playlevel", 13, false},
        {"ipad", "playlevel", 5, false},       {"android-16x9", "playlevel", 13, true},
        {"iphone", "playlevel", 1, true},      {"android-16x9", "mainmenu", 0, false},
        {"ipad", "mainmenu", 0, false},        {"android-16x9", "new_levelselect", 0, false},
        {"iphone-tall", "new_shop", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.scene + (c.paused ? " paused" : ""));
        enter(c.device, c.scene, c.level);
        if (c.paused) pause();
        expectSameFrame();
    }
}

TEST_F(HiddenPixelsTest, TheBackdropIsFilledOnlyBesideTheBackground) {
    enter("android-16x9", "playlevel", 13);
    long long all = pixelsDrawn(false), skipped = pixelsDrawn(true);
    const auto& v = rt().renderer().viewport();
    long long screen = 1LL * v.pixelWidth * v.pixelHeight;
    // The clear is not counted; the backdrop's fill under the background (five sixths of the
    // screen) is, less the background colour's fill of the bands beside it.
    EXPECT_GE(all - skipped, screen * 6 / 10);
}

TEST_F(HiddenPixelsTest, ThePausedLevelBehindItsPictureDoesNotMakeNewFrames) {
    enter("android-16x9", "playlevel", 13);
    pause();
    Renderer& r = rt().renderer();
    std::uint64_t shown = r.fingerprint(rt().stage(), rt().background);
    r.setSkipHidden(false);
    std::uint64_t everything = r.fingerprint(rt().stage(), rt().background);
    r.setSkipHidden(true);
    // The customers go on changing frames behind the shade; what the player sees does not.
    rt().advance(3000);
    EXPECT_EQ(r.fingerprint(rt().stage(), rt().background), shown);
    r.setSkipHidden(false);
    EXPECT_NE(r.fingerprint(rt().stage(), rt().background), everything) << "the level behind was still";
    r.setSkipHidden(true);
    // Nothing of the level is drawn: the picture, the shade, the panel and its buttons.
    drawn(true, false);
    EXPECT_LE(r.lastFrame().copies + r.lastFrame().scaledCopies + r.lastFrame().fills, 8);
}

}  // namespace
}  // namespace stallora::app
