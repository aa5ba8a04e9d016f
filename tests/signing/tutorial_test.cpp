// The tutorial pages: the page order, next cycling, OK from any page, the buttons' place and
// timing, the banner on the cooking tutorial only.
#include <gtest/gtest.h>

#include "game/edition.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/audio/recording_audio.h"
#include "platform/controls/button.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/services/ads.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/signing/tutorial.h"
#include "storage/temp_folder.h"

namespace stallora::signing {
namespace {

// Runs the real tutorial scenes in a headless runtime and checks their pages, buttons, texts and
// banner as a player would meet them. Empty scenes stand in for the places OK leads to, so leaving
// a tutorial loads nothing else. Tests enter a scene, let the clock pass the moment the buttons
// appear, then tap and look at the stage. Globals, ads and documents are shared by the whole
// process, so they are set anew before each test.
struct Target : platform::Scene {
    void build(platform::Group&) override {}
};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::globals() = game::Globals{};
        // The ads outlive a test, so a banner left by an earlier one is cleared before they are
        // started again.
        platform::services::ads().reset();
        platform::services::ads().init("admob", "ca-app-pub-1234", {});
        rt.scenes.add(kTutorialScene, tutorialScene(TutorialKind::Cooking));
        rt.scenes.add(kTutorialSignScene, tutorialScene(TutorialKind::Signing));
        for (const char* s : {"loadlevel", "loadlevelsign", "new_levelselect"}) rt.scenes.add<Target>(s);
    }
    void TearDown() override { platform::services::ads().reset(); }

    void enter(const char* scene) {
        rt.scenes.gotoScene(scene);
        // A step of zero lets the scene change take place without using up any of the time before
        // the buttons show.
        rt.step(0);
    }
    // Gives null when the scene now showing is not a tutorial, so call it only after entering one.
    TutorialScene* tutorial() { return dynamic_cast<TutorialScene*>(rt.scenes.current()); }
    // Looks only at the direct children of the scene's view, and only at images; a picture nested
    // in a group is not listed.
    std::vector<std::string> visiblePages() {
        std::vector<std::string> out;
        for (const auto& child : rt.scenes.view()->children())
            if (auto* image = dynamic_cast<platform::Image*>(child.get()); image && image->isVisible)
                out.push_back(image->file);
        return out;
    }
    void press(const char* id) {
        // Taps where the button really lies, so the id must exist on the stage and the buttons
        // must already be showing.
        platform::Point c = rt.stage().find(id)->contentBounds().centre();
        rt.tap(c.x, c.y);
        rt.step(0);
    }

    ::stallora::testing::TempFolder docs;
    platform::Runtime rt{{.device = "iphone-tall"}};
};

TEST_F(TutorialTest, NextCyclesThroughTheThreePages) {
    enter(kTutorialScene);
    // The buttons appear after 201 ms; 250 is safely past that.
    rt.advance(250);
    const std::vector<std::vector<std::string>> shown = {
        {"images/tutorial3.png"}, {"images/tutorial1.png"}, {"images/tutorial2.png"}, {"images/tutorial3.png"}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(visiblePages(), shown[i]) << "after " << i << " presses";
        // Page numbers follow the order shown, not the file names: tutorial3 is page 1 and
        // tutorial1 is page 2. After three presses 3 % 3 + 1 gives 1 again.
        EXPECT_EQ(tutorial()->page(), int(i % 3) + 1);
        press("next");
    }
    // The loop also presses after its last check, so there are four presses and one sound for
    // each.
    EXPECT_EQ(rt.recordedAudio()->played().size(), 4u);
}

TEST_F(TutorialTest, OkLeadsToTheLoadingScreenFromAnyPage) {
    struct Case {
        const char* scene;
        int nexts;
        const char* target;
    };
    // Two presses reach the third page, so OK is tried from the first and the last page of the
    // cooking tutorial.
    for (Case c : {Case{kTutorialScene, 0, "loadlevel"}, {kTutorialScene, 2, "loadlevel"},
                   {kTutorialSignScene, 0, "loadlevelsign"}}) {
        enter(c.scene);
        rt.advance(250);
        for (int i = 0; i < c.nexts; ++i) press("next");
        press("exit");
        EXPECT_EQ(rt.scenes.currentName(), c.target) << c.scene;
        EXPECT_FALSE(platform::services::ads().showing()) << c.scene;
    }
}

TEST_F(TutorialTest, EnteringAgainStartsOnTheFirstPage) {
    enter(kTutorialScene);
    rt.advance(250);
    // Leaves from the second page, so that a page number kept from the last visit would show up
    // below.
    press("next");
    press("exit");
    enter(kTutorialScene);
    EXPECT_EQ(tutorial()->page(), 1);
    EXPECT_EQ(visiblePages(), std::vector<std::string>{"images/tutorial3.png"});
}

TEST_F(TutorialTest, ButtonsSitInTheCornerAndShowAfter201Ms) {
    enter(kTutorialScene);
    auto* ok = dynamic_cast<platform::controls::Button*>(rt.stage().find("exit"));
    auto* next = dynamic_cast<platform::controls::Button*>(rt.stage().find("next"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(next, nullptr);
    // The buttons are shown and hidden through their parent, so its flag is the one to read.
    EXPECT_FALSE(ok->parent()->isVisible);
    rt.advance(200);
    EXPECT_FALSE(ok->parent()->isVisible);
    rt.advance(1);
    EXPECT_TRUE(ok->parent()->isVisible);
    const auto& screen = rt.content();
    platform::Bounds b = ok->contentBounds();
    // The stage's origin is the middle of the screen, so half the width is the right edge. On a
    // screen 480 wide the button would end at 220.
    EXPECT_DOUBLE_EQ(b.xMax, screen.width / 2 - 20);
    EXPECT_DOUBLE_EQ(b.yMax, screen.height / 2 - 20);
    EXPECT_DOUBLE_EQ(b.width(), 80);
    EXPECT_DOUBLE_EQ(b.height(), 30);
    // OK is 30 high and Next ends 40 above OK's lower edge, which leaves a gap of 10 between them.
    EXPECT_DOUBLE_EQ(next->contentBounds().yMax, b.yMax - 40);
    EXPECT_EQ(ok->label(), "OK");
    EXPECT_EQ(next->label(), "Next >");
}

TEST_F(TutorialTest, BannerOnTheCookingTutorialOnly) {
    struct Case {
        const char* scene;
        bool haveAds;
        bool banner;
    };
    for (Case c : {Case{kTutorialScene, true, true}, {kTutorialScene, false, false}, {kTutorialSignScene, true, false}}) {
        platform::services::ads().hide();
        // Must be set before entering, since the check follows directly on the entry.
        game::globals().have_ads = c.haveAds;
        enter(c.scene);
        EXPECT_EQ(platform::services::ads().showing(), c.banner) << c.scene << " ads " << c.haveAds;
        // The first two cases use the same scene, so it is left in between to make the next entry
        // a real one.
        enter("new_levelselect");
    }
}

TEST_F(TutorialTest, SigningTutorialHasOnePageAndNoNext) {
    enter(kTutorialSignScene);
    EXPECT_EQ(visiblePages(), std::vector<std::string>{"images/tutorial_sign.png"});
    EXPECT_EQ(rt.stage().find("next"), nullptr);
    auto* backdrop = dynamic_cast<platform::Rect*>(rt.stage().find("backdrop"));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->fillColor.r, 149);
    EXPECT_EQ(backdrop->fillColor.g, 185);
    EXPECT_EQ(backdrop->fillColor.b, 51);
}

TEST_F(TutorialTest, ButtonTextsFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* ok;
        const char* next;
    };
    // German has no texts of its own here and falls back to the English ones.
    for (Case c : {Case{"zhtw", "確 定", "下一張 >"}, {"zhcn", "确 定", "下一张 >"}, {"de", "OK", "Next >"}}) {
        // The language is saved before the scene is entered, and every case enters anew to have
        // its labels made again.
        game::saveTable({{"lang", c.lang}}, game::kLanguageFile);
        enter(kTutorialScene);
        EXPECT_EQ(dynamic_cast<platform::controls::Button*>(rt.stage().find("exit"))->label(), c.ok);
        EXPECT_EQ(dynamic_cast<platform::controls::Button*>(rt.stage().find("next"))->label(), c.next);
        enter("new_levelselect");
    }
}

}  // namespace
}  // namespace stallora::signing
