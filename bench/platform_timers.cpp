// Advancing the timer service with 10,000 timers, as a busy level with many repeating timers.
#include <benchmark/benchmark.h>

#include "platform/timers.h"

namespace {
using namespace stallora::platform;

// 10,000 repeating timers with delays from 16 to 1015 ms; each iteration advances one frame.
void BM_Advance10000Timers(benchmark::State& state) {
    Clock clock;
    TimerService timers(clock);
    long long fired = 0;
    for (int i = 0; i < 10000; ++i)
        timers.start(16 + i % 1000, [&fired](const TimerEvent&) { ++fired; }, 0, kNoOwner);
    Millis t = 0;
    for (auto _ : state) {
        t += 16;
        timers.advanceTo(t);
    }
    state.counters["firings/frame"] = benchmark::Counter(double(fired) / double(state.iterations()));
}
BENCHMARK(BM_Advance10000Timers)->Unit(benchmark::kMicrosecond);

// Starting and then firing 10,000 one-shot timers, all due within one second.
void BM_StartAndFire10000OneShots(benchmark::State& state) {
    for (auto _ : state) {
        Clock clock;
        TimerService timers(clock);
        for (int i = 0; i < 10000; ++i) timers.start(i % 1000, [](const TimerEvent&) {}, 1, kNoOwner);
        timers.advanceTo(1000);
        benchmark::DoNotOptimize(timers.count());
    }
}
BENCHMARK(BM_StartAndFire10000OneShots)->Unit(benchmark::kMillisecond);

}  // namespace
