// The desktop window on SDL's dummy video driver: frames are drawn only when they change, the
// window's own keys (F11 full screen, F3 the developer's overlay) never reach the game, and
// losing the focus is an event the game hears.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/display/display.h"
#include "platform/render/renderer.h"
#include "platform/render/surfaces.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        rt = std::make_unique<Runtime>(RuntimeOptions{.headless = false, .device = "iphone"});
        ASSERT_TRUE(rt->hasWindow());
    }
    void TearDown() override {
        rt.reset();
        SDL_Quit();
    }
    void push(const SDL_Event& e) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }
    void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    std::unique_ptr<Runtime> rt;
};

TEST_F(WindowTest, AFrameIsDrawnOnlyWhenItWouldShowSomethingNew) {
    auto box = newRect(rt->stage(), 40, 40, {200, 30, 30, 255});
    auto label = newText(rt->stage(), "7", {.size = 20});
    EXPECT_TRUE(rt->renderIfChanged());  // the first frame
    EXPECT_FALSE(rt->renderIfChanged());
    EXPECT_FALSE(rt->renderIfChanged());
    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"a move", [&] { box->x += 1; }},
        {"a colour", [&] { box->fillColor.g = 99; }},
        {"an opacity", [&] { box->alpha = 0.5; }},
        {"a text", [&] { label->setText("8"); }},
        {"a new object", [&] { newRect(rt->stage(), 5, 5); }},
        {"the background", [&] { rt->background = {1, 2, 3, 255}; }},
    };
    for (const auto& change : changes) {
        change.make();
        EXPECT_TRUE(rt->renderIfChanged()) << change.what;
        EXPECT_FALSE(rt->renderIfChanged()) << change.what;
    }
    // Uncovered or resized, the window draws again what it showed.
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_TRUE(rt->renderIfChanged());
    EXPECT_FALSE(rt->renderIfChanged());
    // Asked for a frame outright, it draws whatever it shows.
    EXPECT_TRUE(rt->render());
}

TEST_F(WindowTest, TheWindowsOwnKeysNeverReachTheGame) {
    std::vector<std::string> heard;
    rt->input.keyListeners.add([&](const KeyEvent& e) {
        heard.push_back(e.keyName + " " + e.phase);
        return true;
    });
    rt->renderIfChanged();
    pushKey(SDLK_F3);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_TRUE(rt->developerOverlay().shown());
    EXPECT_TRUE(rt->renderIfChanged());  // the overlay is new on the screen
    EXPECT_NE(rt->developerOverlay().line().find(" MB, "), std::string::npos) << rt->developerOverlay().line();
    // It is over the stage, not in it: no dump shows it and no touch finds it.
    EXPECT_EQ(rt->stage().find("developerOverlay"), nullptr);
    EXPECT_EQ(dumpStage("", 0, rt->stage()).dump().find("fps"), std::string::npos);
    pushKey(SDLK_F3);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_FALSE(rt->developerOverlay().shown());
    pushKey(SDLK_F11);
    pushKey(SDLK_a);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_EQ(heard, (std::vector<std::string>{"a down", "a up"}));
}

TEST_F(WindowTest, LosingAndRegainingTheFocusAreHeard) {
    std::vector<bool> heard;
    rt->input.focusListeners.add([&](const FocusEvent& e) { heard.push_back(e.focused); });
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(rt->pumpEvents());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(WindowOptions, TheWindowIsTitledAndCanCoverTheDesktop) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        Window window("Stallora", 960, 640, true);
        ASSERT_TRUE(window.ok());
        EXPECT_STREQ(SDL_GetWindowTitle(window.window()), "Stallora");
        EXPECT_TRUE(window.fullscreen());
        window.setFullscreen(false);
        EXPECT_FALSE(window.fullscreen());
        EXPECT_GT(window.refreshRate(), 0);
    }
    SDL_Quit();
}

}  // namespace
}  // namespace stallora::platform
