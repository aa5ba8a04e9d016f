#include <gtest/gtest.h>

#include <thread>

#include "game/backdrop.h"
#include "game/globals.h"
#include "app/loading_scene.h"
#include "game/records.h"
#include "game/scene_flow.h"
#include "app/scene_list.h"
#include "frame_fixture.h"
#include "platform/audio/recording_audio.h"
#include "platform/render/renderer.h"
#include "platform/services/facebook.h"

namespace stallora::app {
namespace {

// Whether the scene is built (its own screen, not the placeholder).
bool built(const std::string& name) {
    const auto& scenes = builtScenes();
    return std::any_of(scenes.begin(), scenes.end(), [&](const SceneEntry& e) { return name == e.name; });
}

// The image nodes of the current scene's view.
std::vector<std::string> pictures(const platform::Group& view) {
    std::vector<std::string> out;
    for (const auto& child : view.children())
        if (auto* image = dynamic_cast<const platform::Image*>(child.get())) out.push_back(image->file);
    return out;
}

struct SceneFlowTest : FrameTest {
    void enter(const std::string& scene) {
        rt().scenes.gotoScene(scene);
        rt().step(0);
        ASSERT_EQ(rt().scenes.currentName(), scene);
    }
    // Taps the button for a road (a placeholder's, or a built screen's by its id).
    void follow(const std::string& road) {
        auto* button = rt().scenes.view()->find(road);
        ASSERT_NE(button, nullptr) << "no road to " << road << " from " << rt().scenes.currentName();
        auto centre = button->contentBounds().centre();
        rt().tap(centre.x, centre.y);
        rt().step(0);
    }
};

TEST_F(SceneFlowTest, LoadingScenesShowThePictureOfTheLanguageThenTheirTargetOnce) {
    struct Case {
        const char* lang;  // nullptr: a language record without `lang`
        const char* picture;
    } langs[] = {{"zhtw", "images/loading_zhtw.png"}, {"zhcn", "images/loading_zhcn.png"},
                 {"en", "images/loadingbg.png"},      {"fr", "images/loadingbg.png"},
                 {nullptr, "images/loadingbg.png"}};
    launch();
    for (const auto& target : kLoadingScenes) {
        for (const auto& c : langs) {
            SCOPED_TRACE(std::string(target.name) + " " + (c.lang ? c.lang : "(none)"));
            game::saveTable(c.lang ? game::Record{{"lang", c.lang}} : game::Record::object(), game::kLanguageFile);
            lines_.clear();
            enter(target.name);
            EXPECT_TRUE(hasLineStarting("Texture Memory (GamePlay): "));
            auto* view = rt().scenes.view();
            EXPECT_EQ(pictures(*view), std::vector<std::string>{c.picture});
            auto* backdrop = view->find("backdrop");
            EXPECT_EQ(backdrop != nullptr, !target.backdropAsBackground);
            if (target.backdropAsBackground) {
                EXPECT_EQ(rt().background, game::kBackdropColor);
            }

            platform::Millis start = rt().clock.now();
            rt().advance(999);
            EXPECT_EQ(rt().scenes.currentName(), target.name);
            rt().advance(1);
            EXPECT_EQ(rt().scenes.currentName(), target.target);
            EXPECT_EQ(rt().clock.now() - start, 1000);
            if (built(target.target)) continue;
            EXPECT_EQ(countLines(std::string("Placeholder scene: ") + target.target), 1);
            rt().advance(3000);
            EXPECT_EQ(countLines(std::string("Placeholder scene: ") + target.target), 1);
        }
    }
}

TEST_F(SceneFlowTest, ALoadingSceneLeftEarlyNeverFiresItsTimer) {
    launch();
    enter("loadlevel");
    rt().advance(500);
    enter("mainmenu");
    rt().advance(2000);
    EXPECT_EQ(rt().scenes.currentName(), "mainmenu");
    EXPECT_EQ(countLines("Placeholder scene: playlevel"), 0);
}

TEST_F(SceneFlowTest, BothLevelsNameTheirPicturesForTheLoadingScenesBeforeThem) {
    launch();
    for (const app::LoadingTarget& loading : kLoadingScenes) {
        bool level = std::string(loading.target) == "playlevel" || std::string(loading.target) == "signlevel";
        EXPECT_EQ(rt().scenes.picturesOf(loading.target).size() > 20, level) << loading.target;
    }
}

// The tap on a tutorial's OK shows the loading screen at once: its picture, in the language saved,
// was made while the tutorial showed, not in the tap's turn.
TEST_F(SceneFlowTest, ATutorialMakesItsLoadingScreensPictureAhead) {
    struct Case {
        const char* tutorial;
        const char* loading;
        const char* lang;
        const char* picture;
    } cases[] = {{"tutorial", "loadlevel", "en", "images/loadingbg.png"},
                 {"tutorial_sign", "loadlevelsign", "zhcn", "images/loading_zhcn.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial);
        launch("android-16x9");
        game::saveTable(game::Record{{"lang", c.lang}}, game::kLanguageFile);
        const platform::TextureCache& cache = rt().renderer().textures();
        enter(c.tutorial);
        rt().advance(1000);
        int ahead = cache.stats().preparedAhead, onEntry = cache.stats().madeOnEntry;
        enter(c.loading);
        EXPECT_EQ(pictures(*rt().scenes.view()), std::vector<std::string>{c.picture});
        EXPECT_EQ(cache.stats().madeOnEntry, onEntry);
        EXPECT_EQ(cache.stats().preparedAhead, ahead + 1);
    }
}

// The splash's logos start at opacity 0: the first frame shows without waiting for them, and
// they are taken over by the next step, in time for the fade's first frame.
TEST_F(SceneFlowTest, TheSplashsFirstFrameWaitsForNoLogo) {
    launch("android-16x9", false, false);
    const platform::TextureCache& cache = rt().renderer().textures();
    startUp(rt());
    rt().step(0);
    ASSERT_EQ(rt().scenes.currentName(), "splash");
    std::size_t atEntry = cache.size();
    int madeOnEntry = cache.stats().madeOnEntry;
    rt().render();  // both logos at opacity 0
    EXPECT_EQ(cache.size(), atEntry);
    rt().step(16);
    EXPECT_EQ(cache.size(), atEntry + 2);
    EXPECT_EQ(cache.stats().madeOnEntry, madeOnEntry + 2);
    for (int frame = 0; frame < 40; ++frame) {
        rt().render();
        rt().step(16);
    }
    EXPECT_EQ(cache.stats().madeWhileDrawing, 0);
}

// While the loading scene shows, what the threads finish for the level becomes textures step by
// step, so entering the level makes none; they count as held only from the entry on, so the
// dumps of the loading scene do not depend on how fast the threads were.
TEST_F(SceneFlowTest, ALevelsPicturesBecomeTexturesWhileItsLoadingSceneShows) {
    launch("android-16x9");
    platform::TextureCache& cache = rt().renderer().textures();
    game::globals().level = 13;
    enter("loadlevel");
    std::size_t memory = rt().textureMemory();
    ASSERT_GT(cache.jobsWaiting(), 20u);
    while (cache.jobsWaiting() > 0) {
        cache.installFinished();  // what a step does
        std::this_thread::yield();
    }
    EXPECT_GT(cache.heldAhead(), 20u);
    EXPECT_EQ(rt().textureMemory(), memory);
    int ahead = cache.stats().preparedAhead, onEntry = cache.stats().madeOnEntry;
    std::size_t held = cache.heldAhead();
    rt().advance(1000);
    ASSERT_EQ(rt().scenes.currentName(), "playlevel");
    EXPECT_EQ(cache.heldAhead(), 0u);
    EXPECT_EQ(cache.stats().preparedAhead, ahead + int(held));
    EXPECT_EQ(cache.stats().madeOnEntry, onEntry);
    EXPECT_GT(rt().textureMemory(), memory);
}

TEST_F(SceneFlowTest, EveryFlowSceneIsRegisteredAndPlaceholdersShowTheirRoads) {
    launch();
    for (const auto& flow : game::sceneFlow()) {
        EXPECT_TRUE(rt().scenes.has(flow.name)) << flow.name;
        bool loading = std::any_of(std::begin(kLoadingScenes), std::end(kLoadingScenes),
                                   [&](const LoadingTarget& t) { return flow.name == t.name; });
        // Built screens show themselves, not the placeholder.
        if (loading || built(flow.name)) continue;
        SCOPED_TRACE(flow.name);
        lines_.clear();
        enter(flow.name);
        EXPECT_EQ(countLines("Placeholder scene: " + flow.name), 1);
        auto* view = rt().scenes.view();
        auto* title = dynamic_cast<platform::Text*>(view->find("sceneName"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), flow.name);
        ASSERT_NE(view->find("backdrop"), nullptr);
        for (const auto& road : flow.roads) EXPECT_NE(view->find(road.to), nullptr) << road.to;
    }
}

TEST_F(SceneFlowTest, APersonCanFollowTheRoadFromSplashToALevel) {
    platform::services::facebook().reset();
    launch();
    game::globals().level = 9;
    // The splash takes no input and hands over to the login by itself.
    rt().advance(4500);
    EXPECT_EQ(rt().scenes.currentName(), "login");
    // A first start: Facebook is cancelled (or there is no network), there is no user id, and
    // the account screen follows a second later; its close button leads on to the main menu.
    if (platform::services::facebook().loginPending())
        platform::services::facebook().answerLogin(platform::services::LoginAnswer::Cancel);
    rt().advance(1100);
    EXPECT_EQ(rt().scenes.currentName(), "setup");
    follow("close");
    EXPECT_EQ(rt().scenes.currentName(), "loadmainmenu");
    rt().advance(1000);
    EXPECT_EQ(rt().scenes.currentName(), "mainmenu");
    follow("play");
    EXPECT_EQ(rt().scenes.currentName(), "new_levelselect");
    follow("level1");  // level 1's slot on the first page
    EXPECT_EQ(rt().scenes.currentName(), "tutorial");
    EXPECT_EQ(game::globals().level, 1);
    ASSERT_NE(rt().recordedAudio(), nullptr);
    EXPECT_EQ(rt().recordedAudio()->played().back(), "sound/tapsound.mp3");
    // The tutorial page's OK button (id "exit") shows after 201 ms and leads to the loading screen.
    rt().advance(201);
    follow("exit");
    EXPECT_EQ(rt().scenes.currentName(), "loadlevel");
    rt().advance(1000);
    EXPECT_EQ(rt().scenes.currentName(), "playlevel");
    // The level is left through its pause screen: pause, wait for the buttons, exit.
    follow("pause");
    rt().advance(201);
    follow("exit");
    EXPECT_EQ(rt().scenes.currentName(), "new_levelselect");
    platform::services::facebook().reset();
}

TEST_F(SceneFlowTest, TheEditionChoosesTheLevelSelection) {
    struct Case {
        bool zarvik;
        const char* selection;
    } cases[] = {{false, "new_levelselect"}, {true, "levelselect"}};
    for (const auto& c : cases) {
        launch("iphone", c.zarvik);
        EXPECT_EQ(game::levelSelectScene(), c.selection);
        for (const char* from : {"mainmenu", "playlevel"}) {
            auto flow = game::sceneFlowOf(from);
            ASSERT_TRUE(flow);
            EXPECT_TRUE(std::any_of(flow->roads.begin(), flow->roads.end(),
                                    [&](const game::SceneRoad& r) { return r.to == c.selection; }))
                << from;
        }
    }
    launch("iphone", true);
    enter("levelselect");
    follow("level6");  // the signing level's button
    EXPECT_EQ(rt().scenes.currentName(), "tutorial_sign");
    EXPECT_EQ(game::globals().level, 6);
}

}  // namespace
}  // namespace stallora::app
