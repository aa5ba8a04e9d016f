// One drawn frame of a busy kitchen, offscreen at 960 × 640 pixels: both woks frying, food on
// the board, the beer open, customers ordering, every sprite of the level on the stage.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/records.h"
#include "platform/runtime.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "game/globals.h"
#include "scenes/cooking/play_level.h"

namespace {

using namespace stallora;

void drag(platform::Runtime& rt, double x0, double y0, double x1, double y1) {
    rt.touchBegin(x0, y0);
    rt.touchMove(x1, y1);
    rt.touchEnd(x1, y1);
}

void BM_BusyKitchenFrame(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "stallora-bench-XXXXXX").string();
    std::filesystem::path docs = ::mkdtemp(pattern.data());
    platform::storage::setDocumentsFolder(docs);
    platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
    game::Record store = game::newStoreRecord();
    for (const char* key : {"wok", "wok9", "spatula10", "knife2", "rice", "noodle", "rice_clam"}) store[key] = true;
    game::saveTable(store, game::kStoreFile);
    game::globals().level = 13;

    platform::RuntimeOptions options;
    options.device = "iphone";  // 960 × 640 pixels
    platform::Runtime rt(options);
    rt.scenes.add<cooking::PlayLevel>(cooking::kPlayLevelScene);
    rt.scenes.gotoScene(cooking::kPlayLevelScene);
    rt.step(0);
    drag(rt, 117, 78, 4, 82);       // clam into wok 0
    drag(rt, -68, 44, -122, 82);    // rice into wok 1
    drag(rt, 194, 77, 26, 26);      // crab onto the board
    drag(rt, -189, 50, -220, -6);   // the beer opened
    rt.advance(3000);

    for (auto _ : state) {
        rt.step(16);
        benchmark::DoNotOptimize(rt.render());
    }
    state.counters["pixels"] = rt.viewport().pixelWidth * rt.viewport().pixelHeight;
    rt.scenes.leave();
    std::filesystem::remove_all(docs);
}
BENCHMARK(BM_BusyKitchenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
