// The busiest kitchen the benchmarks measure: level 13 with the best tools, both woks frying, a
// crab on the board, the beer open and every customer animating. Offscreen, software renderer.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/loading_scene.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/runtime.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/cooking/play_level.h"
#include "scenes/signing/tutorial.h"

namespace stallora::bench {

// The two screens measured: 960 × 640 and 1920 × 1080 pixels.
inline const char* const kDevices[] = {"iphone", "android-16x9"};

// A documents folder with the tools bought, for as long as it lives.
class BenchDocuments {
public:
    BenchDocuments() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stallora-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        platform::storage::setDocumentsFolder(dir_);
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::Record store = game::newStoreRecord();
        for (const char* key : {"wok", "wok9", "spatula10", "knife2", "rice", "noodle", "rice_clam"}) store[key] = true;
        game::saveTable(store, game::kStoreFile);
        game::globals().level = 13;
    }
    ~BenchDocuments() { std::filesystem::remove_all(dir_); }

private:
    std::filesystem::path dir_;
};

// The kitchen's scene and the loading scene before it.
inline void addKitchenScenes(platform::Runtime& rt) {
    rt.scenes.add<cooking::PlayLevel>(cooking::kPlayLevelScene);
    const app::LoadingTarget& loading = app::kLoadingScenes[0];
    rt.scenes.add(loading.name, [&loading] { return std::make_unique<app::LoadingScene>(loading); },
                  app::LoadingScene::pictures);
    rt.scenes.add("tutorial", signing::tutorialScene(signing::TutorialKind::Cooking));
}

// Makes the running kitchen busy: food in both woks, a crab on the board, the beer open.
inline void makeBusy(platform::Runtime& rt) {
    auto drag = [&](double x0, double y0, double x1, double y1) {
        rt.touchBegin(x0, y0);
        rt.touchMove(x1, y1);
        rt.touchEnd(x1, y1);
    };
    drag(117, 78, 4, 82);      // clam into wok 0
    drag(-68, 44, -122, 82);   // rice into wok 1
    drag(194, 77, 26, 26);     // crab onto the board
    drag(-189, 50, -220, -6);  // the beer opened
    rt.advance(3000);
}

}  // namespace stallora::bench
