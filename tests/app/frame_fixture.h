// Tests of the application frame: a headless runtime on a chosen device profile, a fresh
// documents folder, the configuration given in the test, and the console lines caught.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/config.h"
#include "game/edition.h"
#include "app/startup.h"
#include "platform/display/display.h"
#include "platform/log.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "storage/temp_folder.h"

namespace stallora::app {

class FrameTest : public ::testing::Test {
protected:
    void TearDown() override {
        rt_.reset();
        if (sdlStarted_) SDL_Quit();
        platform::setConsoleSink(nullptr);
        game::setZarvikEdition(false);
        game::setConfig(game::Config());
    }

    // Makes the runtime for a device profile and, unless told not to, runs start-up on it; with
    // `window`, behind a desktop window on SDL's dummy drivers.
    platform::Runtime& launch(const std::string& device = "iphone", bool isZarvik = false, bool start = true,
                              bool window = false) {
        platform::storage::setDocumentsFolder(docs_.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::Config c;
        c.accessKey = std::string(40, 'a');
        c.secretKey = std::string(40, 'b');
        c.adsAppIdAndroid = "android15chars1";
        c.adsAppIdOther = "iphone15chars12";
        game::setConfig(c);
        game::setZarvikEdition(isZarvik);
        platform::setConsoleSink([this](const std::string& line) { lines_.push_back(line); });
        rt_.reset();  // one runtime at a time
        if (window && !sdlStarted_) {
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
            sdlStarted_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
            EXPECT_TRUE(sdlStarted_) << SDL_GetError();
        }
        rt_ = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.headless = !window, .device = device});
        if (start) {
            startUp(*rt_);
            rt_->step(0);  // the first scene
        }
        return *rt_;
    }
    platform::Runtime& rt() { return *rt_; }

    int countLines(const std::string& line) const { return int(std::count(lines_.begin(), lines_.end(), line)); }
    bool hasLineStarting(const std::string& prefix) const {
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    platform::Node* find(const std::string& nameOrId) const { return rt_->stage().find(nameOrId); }
    // The dump of the whole stage without the time.
    nlohmann::json tree() const { return platform::dumpNode(rt_->stage()); }
    // The pixels the renderer drew last, row by row.
    std::vector<std::uint32_t> lastFramePixels() const {
        SDL_Surface* s = rt_->renderer().readPixels();
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        std::vector<std::uint32_t> pixels(std::size_t(s->w) * std::size_t(s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&pixels[std::size_t(y) * std::size_t(s->w)], static_cast<const char*>(s->pixels) + y * s->pitch,
                        std::size_t(s->w) * 4);
        SDL_FreeSurface(s);
        return pixels;
    }

    stallora::testing::TempFolder docs_;
    std::vector<std::string> lines_;
    std::unique_ptr<platform::Runtime> rt_;
    bool sdlStarted_ = false;
};

}  // namespace stallora::app
