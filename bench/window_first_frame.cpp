// A window's first frame: from making the runtime (its window, renderer and sound) to the first
// frame of the game's first scene on the screen, as the game starts up; then, apart, the loop's
// next turn (which starts looking for the sound device on a thread of its own) and until the
// sound device is open. SDL's dummy video driver; the sound driver the machine has (set
// SDL_AUDIODRIVER to choose one).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>

#include "app/startup.h"
#include "platform/audio/sdl_audio.h"
#include "bench/busy_kitchen.h"

namespace {

using namespace stallora;
using Clock = std::chrono::steady_clock;

void BM_WindowFirstFrame(benchmark::State& state) {
    bench::BenchDocuments documents;
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    double untilSound = 0, nextTurn = 0, firstInProcess = -1, soundFirstInProcess = -1;
    for (auto _ : state) {
        SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
        auto start = Clock::now();
        {
            platform::Runtime rt({.headless = false, .device = "iphone"});
            app::startUp(rt);
            rt.step(0);
            rt.render();
            auto shown = Clock::now();
            double frame = std::chrono::duration<double>(shown - start).count();
            state.SetIterationTime(frame);
            rt.pumpEvents();  // the loop's next turn
            nextTurn += std::chrono::duration<double>(Clock::now() - shown).count();
            if (auto* audio = dynamic_cast<platform::SdlAudio*>(&rt.audio())) audio->poll(true);
            double sound = std::chrono::duration<double>(Clock::now() - start).count();
            untilSound += sound;
            // The process's first window finds the drivers' libraries not yet loaded.
            if (firstInProcess < 0) firstInProcess = frame, soundFirstInProcess = sound;
            rt.scenes.leave();
        }
        SDL_Quit();
    }
    state.counters["until_sound_ms"] = untilSound / double(state.iterations()) * 1e3;
    state.counters["next_turn_ms"] = nextTurn / double(state.iterations()) * 1e3;
    state.counters["first_in_process_ms"] = firstInProcess * 1e3;
    state.counters["sound_first_in_process_ms"] = soundFirstInProcess * 1e3;
}
BENCHMARK(BM_WindowFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
