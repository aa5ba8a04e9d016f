// Entering the busiest kitchen from its loading scene, as a window does: the loading scene shows
// for its second in real time (frames of 16 ms), then the time from the frame that changes the
// scene to the kitchen's first frame drawn. Cold: a fresh runtime each time, nothing held;
// warm: the kitchen left for its loading scene (a restart) and entered again. And the tap on the
// tutorial's OK: the turn that changes to the loading scene, up to its first frame drawn, after a
// second of the tutorial. Offscreen, software renderer, at 960 × 640 and 1920 × 1080 pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/busy_kitchen.h"

namespace {

using namespace stallora;
using Clock = std::chrono::steady_clock;

// Goes through the loading scene in real time; the seconds from the scene change to the
// kitchen's first frame.
double enterKitchen(platform::Runtime& rt) {
    rt.scenes.gotoScene(app::kLoadingScenes[0].name);
    for (;;) {
        auto start = Clock::now();
        rt.step(16);
        if (rt.scenes.currentName() == cooking::kPlayLevelScene) {
            rt.render();
            return std::chrono::duration<double>(Clock::now() - start).count();
        }
        rt.render();
        std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
    }
}

void BM_LevelEntry(benchmark::State& state) {
    bench::BenchDocuments documents;
    bool warm = state.range(1) != 0;
    for (auto _ : state) {
        platform::Runtime rt({.device = bench::kDevices[state.range(0)]});
        bench::addKitchenScenes(rt);
        rt.render();
        if (warm) enterKitchen(rt);
        state.SetIterationTime(enterKitchen(rt));
        rt.scenes.leave();
    }
}
BENCHMARK(BM_LevelEntry)
    ->ArgNames({"device", "warm"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Shows the current scene for `ms` of real time, frame by frame.
void showFor(platform::Runtime& rt, int ms) {
    for (int t = 0; t < ms; t += 16) {
        auto start = Clock::now();
        rt.step(16);
        rt.render();
        std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
    }
}

void BM_LevelTap(benchmark::State& state) {
    bench::BenchDocuments documents;
    for (auto _ : state) {
        platform::Runtime rt({.device = bench::kDevices[state.range(0)]});
        bench::addKitchenScenes(rt);
        rt.render();
        rt.scenes.gotoScene("tutorial");
        showFor(rt, 1000);
        auto start = Clock::now();
        rt.scenes.gotoScene(app::kLoadingScenes[0].name);  // what OK does
        rt.step(16);
        rt.render();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        rt.scenes.leave();
    }
}
BENCHMARK(BM_LevelTap)->ArgName("device")->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
