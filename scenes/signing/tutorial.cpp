/*
 * Shows the tutorial pages before a level and leads on to that level's loading scene. The page
 * set, the next button, the banner ad and the loading scene all depend on the scene's kind. The
 * build step creates every page at once, and turning a page only switches which one is visible.
 * Setting up must come before building, because the button labels come from the texts chosen
 * there.
 */
#include "scenes/signing/tutorial.h"

#include <array>

#include "game/ad_banner.h"
#include "game/backdrop.h"
#include "game/display_removal.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/runtime.h"
#include "scenes/level/sounds.h"

namespace stallora::signing {

namespace {
using namespace platform;

const TutorialTexts kTraditional{"確 定", "下一張 >"};
const TutorialTexts kSimplified{"确 定", "下一张 >"};
const TutorialTexts kEnglish{"OK", "Next >"};

// The cooking pages in the order they show: the goal first, then how to cook, then how to serve.
constexpr std::array<const char*, 3> kCookingPages = {"images/tutorial3.png", "images/tutorial1.png",
                                                      "images/tutorial2.png"};
constexpr std::array<const char*, 1> kSigningPages = {"images/tutorial_sign.png"};

constexpr double kPageWidth = 480, kPageHeight = 320;
constexpr double kButtonWidth = 80, kButtonHeight = 30;
constexpr double kCornerInset = 20;  // from the content area's right and bottom edges
// Measured between button centres: with buttons 30 high, a distance of 40 leaves a gap of 10.
constexpr double kNextAbove = 40;
constexpr Millis kButtonsDelayMs = 201;
constexpr double kButtonFontSize = 14;
}  // namespace

// The reference points at a constant of this file, so it stays valid after the call.
const TutorialTexts& tutorialTexts(const std::string& lang) {
    if (lang == "zhtw") return kTraditional;
    if (lang == "zhcn") return kSimplified;
    return kEnglish;
}

void TutorialScene::setUp() {
    std::string lang = game::loadedLanguage();
    game::useFontsFor(lang);
    texts_ = tutorialTexts(lang);
    page_ = 1;
}

void TutorialScene::build(Group& view) {
    Runtime& rt = runtime();
    view_ = Handle<Group>(&view);
    // Emptied first, so that a second build does not append to the handles of an earlier one.
    pages_.clear();
    game::fillBackdrop(view);
    // Generic because the two page lists are arrays of different lengths, and so of different
    // types.
    auto addPages = [&](const auto& files) {
        for (const char* file : files) {
            auto page = newImage(view, file, kPageWidth, kPageHeight);
            page->name = "page";
            pages_.push_back(page);
        }
    };
    if (kind_ == TutorialKind::Cooking) addPages(kCookingPages);
    else addPages(kSigningPages);
    showPage(1);

    auto buttons = newGroup(view);
    buttons->name = "buttons";
    buttons->isVisible = false;
    // The callback holds a handle and tests it, since the group may be gone by the time the delay
    // ends.
    rt.timers.start(kButtonsDelayMs, [buttons](const TimerEvent&) {
        if (buttons) buttons->isVisible = true;
    });
    const ContentArea& screen = rt.content();
    controls::ButtonOptions button{.defaultFile = "images/button.png",
                                   .overFile = "images/button-over.png",
                                   .width = kButtonWidth,
                                   .height = kButtonHeight,
                                   .labelStyle = {.font = game::globals().textFontName,
                                                  .size = kButtonFontSize,
                                                  .color = {255, 255, 255, 255},
                                                  .embossed = true}};
    button.id = "exit";
    button.label = texts_.ok;
    button.onRelease = [this](controls::Button&) { pressOk(); };
    auto ok = controls::newButton(*buttons, button);
    // Positions are centres, measured from the middle of the screen: a content area of 480 by 320
    // puts OK at x 240 - 20 - 40 = 180 and y 160 - 20 - 15 = 125, and next at y 85.
    ok->x = screen.width / 2 - kCornerInset - kButtonWidth / 2;
    ok->y = screen.height / 2 - kCornerInset - kButtonHeight / 2;
    if (kind_ == TutorialKind::Cooking) {
        button.id = "next";
        button.label = texts_.next;
        button.onRelease = [this](controls::Button&) { pressNext(); };
        auto next = controls::newButton(*buttons, button);
        next->x = ok->x;
        next->y = ok->y - kNextAbove;
    }
    if (kind_ == TutorialKind::Cooking && game::globals().have_ads) game::showAd("banner");
    // The loading screen's picture is made while the pages are read, so OK shows it at once.
    rt.preparePicturesOf(loadingScene());
}

const char* TutorialScene::loadingScene() const {
    return kind_ == TutorialKind::Cooking ? "loadlevel" : "loadlevelsign";
}

// Pages count from 1 and the vector from 0; a number outside the range would hide every page.
void TutorialScene::showPage(int page) {
    page_ = page;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]) pages_[i]->isVisible = int(i) + 1 == page;
}

void TutorialScene::pressNext() {
    runtime().audio().play(level::kTapSound);
    // Wraps around: with three pages, 1 gives 2, 2 gives 3, and 3 % 3 + 1 gives 1 again. The list
    // must not be empty, or the remainder would divide by zero.
    showPage(page_ % int(pages_.size()) + 1);
}

void TutorialScene::pressOk() {
    runtime().audio().play(level::kTapSound);
    game::hideAd();
    runtime().scenes.gotoScene(loadingScene());
}

void TutorialScene::clean() {
    game::cleanGroups(Handle<Node>(view_));
    pages_.clear();
}

SceneFactory tutorialScene(TutorialKind kind) {
    // The kind is captured by value, so the factory can outlive this call, and each use makes a
    // fresh scene.
    return [kind] { return std::make_unique<TutorialScene>(kind); };
}

}  // namespace stallora::signing
