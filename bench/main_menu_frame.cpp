// One frame of the main menu with all seven pieces of food in the world: the world's step, the
// dance posing Rilva's twelve pictures, and (in the first benchmark) the drawing, offscreen at
// 960 × 640 pixels. The food keeps tumbling under a tilt that tips from side to side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/scene_list.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"

namespace {

using namespace stallora;

struct MenuRun {
    std::filesystem::path docs;
    std::unique_ptr<platform::Runtime> rt;

    MenuRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stallora-bench-XXXXXX").string();
        docs = ::mkdtemp(pattern.data());
        platform::storage::setDocumentsFolder(docs);
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::globals().have_ads = false;
        // The first seven drop ticks throw a crab, three shrimps and three clams across the screen.
        auto random = std::make_unique<platform::ScriptedRandom>();
        int draws[] = {5, 20, 20, 20, 50, 50, 50};
        for (int i = 0; i < 7; ++i) random->push({draws[i], 40 + i * 60, 100 + i * 50, 300});
        game::setGameRandom(std::move(random));
        platform::RuntimeOptions options;
        options.device = "iphone";  // 960 × 640 pixels
        rt = std::make_unique<platform::Runtime>(options);
        app::registerScenes(rt->scenes);
        rt->scenes.gotoScene("mainmenu");
        rt->step(0);
        rt->advance(4000);
    }
    // One frame; every second and a half the phone tips the other way, so the food never rests.
    void frame() {
        if (frames++ % 90 == 0) rt->tilt.setScriptedReading(-0.7, (frames / 90) % 2 ? 0.7 : -0.7);
        rt->step(16);
    }
    long frames = 0;
    ~MenuRun() {
        rt->scenes.leave();
        rt.reset();
        std::filesystem::remove_all(docs);
    }
};

void BM_MainMenuFrame(benchmark::State& state) {
    MenuRun run;
    for (auto _ : state) {
        run.frame();
        benchmark::DoNotOptimize(run.rt->render());
    }
    state.counters["pixels"] = run.rt->viewport().pixelWidth * run.rt->viewport().pixelHeight;
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

// The same frame without drawing: the world's step, the tilt readings and the dance.
void BM_MainMenuStepOnly(benchmark::State& state) {
    MenuRun run;
    for (auto _ : state) run.frame();
}
BENCHMARK(BM_MainMenuStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
