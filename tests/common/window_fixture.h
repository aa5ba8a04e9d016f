// A runtime behind a real window on SDL's dummy video and audio drivers, as a phone's screen on
// a desktop: made fresh for each test and closed with SDL after it.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/runtime.h"

namespace stallora::testing {

class DummyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.headless = false, .device = "iphone"});
        ASSERT_TRUE(rt->hasWindow());
    }
    void TearDown() override {
        rt.reset();
        SDL_Quit();
    }

    std::unique_ptr<platform::Runtime> rt;
};

}  // namespace stallora::testing
