// The tutorial pages' words stay where a player sees them, on every device and in every language:
// inside the page, clear of the banner in the screen's top-left corner, clear of Next and OK. The
// places are measured on the real tutorial scene; the words are those the baker draws.
#include <gtest/gtest.h>

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "game/globals.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/services/ads.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/signing/tutorial.h"
#include "storage/temp_folder.h"
#include "tools/artbake/art.h"
#include "tools/artbake/draw.h"

namespace stallora::signing {
namespace {

// Where things lie on a device's screen, in stage units.
struct Room {
    platform::Bounds page;
    std::optional<platform::Bounds> banner;  // while one shows
    platform::Bounds corner;                  // where a banner lies when one shows
    std::vector<platform::Bounds> buttons;
};

struct Target : platform::Scene {
    void build(platform::Group&) override {}
};

Room measure(const std::string& device, TutorialKind kind) {
    ::stallora::testing::TempFolder docs;
    platform::storage::setDocumentsFolder(docs.path());
    platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
    game::globals() = game::Globals{};
    game::globals().have_ads = true;
    platform::services::ads().reset();
    platform::services::ads().init("admob", "ca-app-pub-1234", {});
    platform::Runtime rt({.device = device});
    const char* scene = kind == TutorialKind::Cooking ? kTutorialScene : kTutorialSignScene;
    rt.scenes.add(scene, tutorialScene(kind));
    for (const char* s : {"loadlevel", "loadlevelsign"}) rt.scenes.add<Target>(s);
    rt.scenes.gotoScene(scene);
    rt.step(0);
    rt.advance(250);
    Room room;
    room.page = rt.stage().find("page")->contentBounds();
    room.banner = platform::services::ads().bannerBounds();
    const platform::ContentArea& screen = rt.content();
    room.corner = {-screen.width / 2, -screen.height / 2, -screen.width / 2 + platform::services::Ads::kBannerWidth,
                   -screen.height / 2 + platform::services::Ads::kBannerHeight, false};
    for (const char* id : {"next", "exit"})
        if (platform::Node* b = rt.stage().find(id)) room.buttons.push_back(b->contentBounds());
    platform::services::ads().reset();
    return room;
}

// The words of one page as the baker draws them, in page units.
std::vector<artbake::TextBox> wordsOf(int page, std::string_view lang) {
    std::vector<artbake::TextBox> boxes;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480, 320);
    cairo_t* cr = cairo_create(s);
    artbake::setTextProbe([&](const artbake::TextBox& b) { boxes.push_back(b); });
    artbake::paintTutorial(cr, page, lang);
    artbake::setTextProbe({});
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return boxes;
}

bool overlaps(const artbake::TextBox& t, const platform::Bounds& b, const platform::Bounds& page) {
    return t.x0 + page.xMin < b.xMax && t.x1 + page.xMin > b.xMin && t.y0 + page.yMin < b.yMax &&
           t.y1 + page.yMin > b.yMin;
}

TEST(TutorialLayout, WordsStayClearOfTheBannerAndTheButtonsOnEveryDevice) {
    struct Kind {
        TutorialKind kind;
        std::vector<int> pages;  // the baker's page numbers
    };
    const Kind kinds[] = {{TutorialKind::Cooking, {3, 1, 2}}, {TutorialKind::Signing, {0}}};
    for (const Kind& k : kinds) {
        for (const platform::DeviceProfile& device : platform::deviceProfiles()) {
            Room room = measure(device.name, k.kind);
            ASSERT_NEAR(room.page.width(), 480, 0.5);
            ASSERT_EQ(room.buttons.size(), k.kind == TutorialKind::Cooking ? 2u : 1u);
            // The signing page shows no banner of its own, but keeps the same corner free.
            ASSERT_EQ(room.banner.has_value(), k.kind == TutorialKind::Cooking) << device.name;
            const platform::Bounds& banner = room.banner.value_or(room.corner);
            EXPECT_NEAR(banner.xMax, room.corner.xMax, 0.5);
            EXPECT_NEAR(banner.yMax, room.corner.yMax, 0.5);
            for (int page : k.pages)
                for (const char* lang : {"en", "zhtw", "zhcn"}) {
                    std::vector<artbake::TextBox> words = wordsOf(page, lang);
                    ASSERT_FALSE(words.empty());
                    for (const artbake::TextBox& t : words) {
                        SCOPED_TRACE(device.name + " page " + std::to_string(page) + " " + lang + ": \"" + t.text + "\"");
                        EXPECT_GE(t.x0, 0);
                        EXPECT_LE(t.x1, 480);
                        EXPECT_GE(t.y0, 0);
                        EXPECT_LE(t.y1, 320);
                        EXPECT_FALSE(overlaps(t, banner, room.page)) << "under the banner";
                        for (const platform::Bounds& b : room.buttons)
                            EXPECT_FALSE(overlaps(t, b, room.page)) << "under a button";
                    }
                }
        }
    }
}

}  // namespace
}  // namespace stallora::signing
