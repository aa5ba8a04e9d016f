// The signing level's pictures are made while the loading scene before it shows: entering the
// level makes none, and the level played a while, its requests and pause screen shown, makes
// none while drawing.
#include <gtest/gtest.h>

#include "app/loading_scene.h"
#include "platform/render/renderer.h"
#include "signing/sign_level_fixture.h"

namespace stallora::signing {
namespace {

using testing::SignLevelTest;
using stallora::testing::EmptyScene;

TEST_F(SignLevelTest, ThroughItsLoadingSceneTheLevelDrawsOnlyPicturesMadeBeforeIt) {
    for (const char* device : {"iphone", "android-16x9"}) {
        SCOPED_TRACE(device);
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.device = device});
        rt->scenes.add<SignLevel>(kSignLevelScene);
        rt->scenes.add<EmptyScene>("levelselect");
        const app::LoadingTarget& loading = app::kLoadingScenes[1];
        rt->scenes.add(loading.name, [&loading] { return std::make_unique<app::LoadingScene>(loading); });
        const platform::TextureCache& cache = rt->renderer().textures();
        rt->scenes.gotoScene(loading.name);
        rt->step(0);
        int madeBefore = cache.stats().madeOnEntry;
        ASSERT_TRUE(rt->advanceUntil([&] { return scene() != nullptr; }, 2000));
        EXPECT_GT(cache.stats().preparedAhead, 10);
        EXPECT_EQ(cache.stats().madeOnEntry, madeBefore);
        for (int second = 0; second < 8; ++second) {
            rt->advance(1000);
            rt->render();
        }
        tap(pauseButton());
        ASSERT_TRUE(scene()->pauseShown());
        rt->advance(500);
        rt->render();
        EXPECT_EQ(cache.stats().madeWhileDrawing, 0);
        rt.reset();
    }
}

}  // namespace
}  // namespace stallora::signing
