/*
 * Shows one picture for kDelay, then moves on to the target scene. setUp() has to run before
 * build(), which draws the picture from stem_ and starts the timer that clean() later cancels.
 * pictures() works out the same image without an instance, so that it can be prepared earlier.
 */
#include "app/loading_scene.h"

#include "game/backdrop.h"
#include "game/display_removal.h"
#include "game/records.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace stallora::app {

namespace {
constexpr double kPictureWidth = 480, kPictureHeight = 320;

std::string loadingPicture(const std::string& stem) { return "images/" + stem + ".png"; }
}  // namespace

// Keep the path and size equal to those build() uses, so that the picture made ahead is the one
// drawn.
std::vector<platform::PictureNeed> LoadingScene::pictures() {
    return {platform::imageNeed(loadingPicture(game::loadingPictureStem(game::loadedLanguage())), kPictureWidth,
                                kPictureHeight)};
}

void LoadingScene::setUp() {
    platform::consoleLine("Texture Memory (GamePlay): " + std::to_string(platform::runtime().textureMemory()));
    stem_ = game::loadingPictureStem(game::loadedLanguage());
}

void LoadingScene::build(platform::Group& view) {
    auto& rt = platform::runtime();
    view_ = &view;
    if (target_.backdropAsBackground) rt.background = game::kBackdropColor;
    else game::fillBackdrop(view);
    auto picture = platform::newImage(view, loadingPicture(stem_), kPictureWidth, kPictureHeight);
    picture->name = stem_;
    std::string target = target_.target;
    // The next scene's pictures are made while this one shows, so entering it waits for nothing.
    rt.preparePicturesOf(target);
    timer_ = rt.timers.start(kDelay, [this, target](const platform::TimerEvent&) {
        timer_ = platform::kNoTimer;
        platform::runtime().scenes.gotoScene(target);
    });
}

void LoadingScene::clean() {
    // The callback holds `this` and changes the scene, so it must not fire once this scene is left
    // early.
    platform::runtime().timers.cancel(timer_);
    timer_ = platform::kNoTimer;
    game::cleanGroups(platform::Handle<platform::Node>(view_));
}

}  // namespace stallora::app
