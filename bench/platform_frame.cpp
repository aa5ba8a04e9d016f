// Drawing one frame of 300 animated sprites offscreen at 960 × 640 (the iphone profile).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/display/display.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"

namespace {
using namespace stallora::platform;
namespace fs = std::filesystem;

// A four-frame sheet of 44 × 44 frames at @2x, in a folder of its own.
fs::path makeSheet() {
    fs::path dir = fs::temp_directory_path() / "stallora-bench-assets";
    fs::create_directories(dir / "images");
    // Four frames side by side make 4 × 88 = 352 pixels across; 88 pixels are the 44 of one frame
    // at @2x.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4 * 88, 88, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int f = 0; f < 4; ++f) {
        // The new surface starts out transparent, so each 80-pixel square keeps a clear margin of
        // 4: frame 2 is filled from x = 180 to 259.
        SDL_Rect r{f * 88 + 4, 4, 80, 80};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(60 * f), 120, 200, 255));
    }
    IMG_SavePNG(s, (dir / "images/bench_sheet@2x.png").string().c_str());
    IMG_SavePNG(s, (dir / "images/bench_sheet.png").string().c_str());
    SDL_FreeSurface(s);
    return dir;
}

void BM_Frame300Sprites(benchmark::State& state) {
    // Static, so the sheet is written once per process although the benchmark function is entered
    // repeatedly.
    static const fs::path assets = makeSheet();
    bool rotated = state.range(0) != 0;
    Runtime rt({.device = "iphone", .assets = assets.string()});
    rt.background = {149, 185, 51, 255};
    auto sheet = newImageSheet("images/bench_sheet.png", 44, 44, 4);
    for (int i = 0; i < 300; ++i) {
        auto s = newSprite(rt.stage(), sheet, {{"run", {}, 1, 4, 400, 0}});
        // Twenty columns and fifteen rows: x runs from -228 to 228 and y from -150 to 130. Steps
        // of 24 and 20 are smaller than a 44-wide frame, so neighbours overlap and blend.
        s->x = (i % 20) * 24 - 228;
        s->y = (i / 20) * 20 - 150;
        if (rotated) s->rotation = i * 7;
        s->alpha = 0.5 + (i % 2) * 0.5;
        s->play();
    }
    rt.render();  // load the texture before timing
    for (auto _ : state) {
        rt.step(16);
        rt.render();
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_Frame300Sprites)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
