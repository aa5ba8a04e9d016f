// The score line on real devices: texts by language, places from the content area's edges, and
// the logo growing with the letterbox margin.
#include "play_level_fixture.h"

namespace stallora::cooking::testing {
namespace {

// The font here is the one expected for the labels and for the global text font name; the font of
// the values is derived from it in the test.
struct LanguageCase {
    const char* lang;
    const char* scoreLabel;
    const char* timeLabel;
    const char* font;
};

class ScoreLineLanguageTest : public PlayLevelTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ScoreLineLanguageTest, LabelsAndFontsFollowTheLanguage) {
    game::Record language;
    language["lang"] = GetParam().lang;
    // The language must be on disk before enter(), which starts the runtime and builds the scene
    // whose labels are checked.
    ASSERT_TRUE(game::saveTable(language, game::kLanguageFile));
    enter();
    EXPECT_EQ(text("scoreLabel"), GetParam().scoreLabel);
    EXPECT_EQ(text("timeLabel"), GetParam().timeLabel);
    auto* value = dynamic_cast<platform::Text*>(find("scoreValue"));
    auto* label = dynamic_cast<platform::Text*>(find("scoreLabel"));
    EXPECT_EQ(label->style().font, GetParam().font);
    // Only the Helvetica languages share one font between labels and values; the others show
    // values in JotiOne-Regular. The std::string makes this compare characters, since two const
    // char pointers would compare addresses.
    EXPECT_EQ(value->style().font, std::string(GetParam().font) == "Helvetica" ? "Helvetica" : "JotiOne-Regular");
    EXPECT_EQ(game::globals().textFontName, GetParam().font);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScoreLineLanguageTest,
                         ::testing::Values(LanguageCase{"zhtw", "得 分", "時 間", "Helvetica"},
                                           LanguageCase{"zhcn", "得 分", "时 间", "Helvetica"},
                                           LanguageCase{"en", "Score", "Time", "PermanentMarker"},
                                           LanguageCase{"fr", "Score", "Time", "PermanentMarker"}),
                         [](const auto& info) { return std::string(info.param.lang); });

// The visible content area expected on the device, in stage units. Height beyond 320 is split
// evenly into a margin above and below.
struct DeviceCase {
    const char* device;
    double contentWidth, contentHeight;
};

class ScoreLineDeviceTest : public PlayLevelTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(ScoreLineDeviceTest, PlacesRunFromTheTopRightAndTheLogoGrowsWithTheMargin) {
    enterOn(GetParam().device, {}, 1, {});
    // The stage origin is at the centre and y grows downwards, so the top edge is negative. For
    // the iPad's 480 by 360 this gives right 240, top -180 and margin 20.
    const double right = GetParam().contentWidth / 2;
    const double top = -GetParam().contentHeight / 2;
    const double margin = (GetParam().contentHeight - 320) / 2;

    platform::Bounds logo = find("logo")->contentBounds();
    EXPECT_NEAR(logo.xMin, -GetParam().contentWidth / 2 + 5, 1e-6);
    EXPECT_NEAR(logo.yMin, top + 5, 1e-6);
    // Width and height grow by the same factor, keeping the 93:22 shape. A margin of 20 gives a
    // height of 40 and a width of about 169.1; with no margin the logo shrinks to a height of 20.
    EXPECT_NEAR(logo.width(), 93 + 93.0 / 22.0 * (margin - 2), 1e-6);
    EXPECT_NEAR(logo.height(), 22 + (margin - 2), 1e-6);

    platform::Bounds pause = find("pause")->contentBounds();
    EXPECT_NEAR(pause.xMax, right - 8, 1e-6);
    EXPECT_NEAR(pause.yMin, top + 1, 1e-6);
    EXPECT_NEAR(pause.width(), 23, 1e-6);

    struct Edge {
        const char* name;
        double rightEdge;
    };
    for (const Edge& e : {Edge{"scoreValue", right - 35}, Edge{"scoreLabel", right - 95},
                          Edge{"timeValue", right - 165}, Edge{"timeLabel", right - 205}}) {
        platform::Bounds b = find(e.name)->contentBounds();
        EXPECT_NEAR(b.xMax, e.rightEdge, 1e-6) << e.name;
        EXPECT_NEAR(b.yMin, top, 1e-6) << e.name;
    }
    // The values stay right-aligned as they change.
    drag({117, 78}, {4, 82});
    // The clam takes the score from 0 to -50, a longer text, so a value anchored by its left side
    // or centre would move this edge.
    EXPECT_NEAR(find("scoreValue")->contentBounds().xMax, right - 35, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Devices, ScoreLineDeviceTest,
                         ::testing::Values(DeviceCase{"iphone", 480, 320}, DeviceCase{"ipad", 480, 360},
                                           DeviceCase{"android-16x9", 570, 320}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so android-16x9 becomes android_16x9.
                             std::string name = info.param.device;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace stallora::cooking::testing
