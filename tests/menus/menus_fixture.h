// Tests of the menu screens: the game's start-up on a headless runtime (a chosen device profile,
// a fresh documents folder, recording audio), then the screen entered by name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/frame_fixture.h"
#include "game/records.h"
#include "platform/alert/native_alert.h"
#include "platform/audio/recording_audio.h"
#include "platform/services/web_pages.h"

namespace stallora::menus {

class MenusTest : public app::FrameTest {
protected:
    void SetUp() override { platform::services::webPages().reset(); }
    void TearDown() override {
        while (!platform::alert::openAlerts().empty())
            platform::alert::cancelAlert(platform::alert::openAlerts().back().id);
        app::FrameTest::TearDown();
    }

    // Goes to the scene at once.
    void enter(const std::string& scene) {
        rt().scenes.gotoScene(scene);
        rt().step(0);
        ASSERT_EQ(rt().scenes.currentName(), scene);
    }
    // Taps the centre of the object with this name or id.
    void tapOn(const std::string& nameOrId) {
        auto* node = find(nameOrId);
        ASSERT_NE(node, nullptr) << "nothing named " << nameOrId << " in " << rt().scenes.currentName();
        auto c = node->contentBounds().centre();
        rt().tap(c.x, c.y);
        rt().step(0);
    }
    std::string savedLanguage() const {
        auto record = game::loadTable(game::kLanguageFile);
        return record ? record->dump() : std::string("(none)");
    }
    platform::RecordingAudio& audio() { return *rt().recordedAudio(); }
};

}  // namespace stallora::menus
