// One frame of the busiest kitchen (a step of the game and a drawn frame), offscreen at 960 × 640
// and 1920 × 1080 pixels, beside the floor SDL sets for the same picture: every copy and fill the
// frame asked SDL for, replayed right after it as plain unscaled copies, and nothing else.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/busy_kitchen.h"
#include "platform/render/renderer.h"

namespace {

using namespace stallora;
using Clock = std::chrono::steady_clock;

// The frame's calls again, straight to SDL: each copy at the size of its source, each fill as it was.
void replay(SDL_Renderer* sdl, const std::vector<platform::Renderer::DrawCall>& calls, platform::Color background) {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, 255);
    SDL_RenderClear(sdl);
    for (const auto& c : calls) {
        if (!c.texture) {
            SDL_SetRenderDrawBlendMode(sdl, c.blend);
            SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(sdl, &c.to);
            continue;
        }
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_Rect to{c.to.x, c.to.y, c.from.w, c.from.h};
        SDL_RenderCopy(sdl, c.texture, &c.from, &to);
    }
}

void BM_BusyKitchenFrame(benchmark::State& state) {
    bench::BenchDocuments documents;
    platform::Runtime rt({.device = bench::kDevices[state.range(0)]});
    bench::addKitchenScenes(rt);
    rt.renderer();  // drawn from the start, as in a window
    rt.scenes.gotoScene(cooking::kPlayLevelScene);
    rt.step(0);
    bench::makeBusy(rt);
    // Warm: a few frames drawn before timing, so nothing measured is a first time.
    for (int i = 0; i < 10; ++i) {
        rt.step(16);
        rt.render();
    }
    platform::Renderer& renderer = rt.renderer();
    std::vector<platform::Renderer::DrawCall> calls;
    renderer.setDrawLog(&calls);
    double kitchen = 0, floor = 0;
    for (auto _ : state) {
        calls.clear();
        auto t0 = Clock::now();
        rt.step(16);
        benchmark::DoNotOptimize(rt.render());
        auto t1 = Clock::now();
        replay(renderer.sdl(), calls, rt.background);
        auto t2 = Clock::now();
        double frame = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(frame);
        kitchen += frame;
        floor += std::chrono::duration<double>(t2 - t1).count();
    }
    renderer.setDrawLog(nullptr);
    double n = double(state.iterations());
    const auto& counts = renderer.lastFrame();
    state.counters["baseline_ms"] = floor / n * 1e3;
    state.counters["ratio"] = floor > 0 ? kitchen / floor : 0;
    state.counters["quads"] = counts.copies + counts.scaledCopies + counts.fills + counts.texts;
    state.counters["scaled"] = counts.scaledCopies;
    state.counters["MPixels"] = double(counts.pixels) / 1e6;
    state.counters["textureMB"] = double(rt.textureMemory()) / (1024 * 1024);
    state.counters["madeWhileDrawing"] = rt.renderer().textures().stats().madeWhileDrawing;
    state.SetLabel(std::to_string(rt.viewport().pixelWidth) + "x" + std::to_string(rt.viewport().pixelHeight));
    rt.scenes.leave();
}
BENCHMARK(BM_BusyKitchenFrame)->ArgName("device")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
