// One tick of a busy kitchen: both woks frying, orders arriving and timing out, the cockroach
// running, a listener taking every event.
#include <benchmark/benchmark.h>

#include "game/timer_stash.h"
#include "platform/random.h"
#include "platform/timers.h"
#include "scenes/cooking/kitchen.h"

namespace {

using namespace stallora;

// Measures the cost of one second of kitchen time, with timers.advanceTo as the timed work. The
// moves that keep both woks frying run while timing is paused, so a measured pass holds the 1000
// ms advance and the callbacks it fires. The listener counts events from both parts, and the fixed
// seed 2026 repeats the same random sequence in each run.
void BM_BusyKitchenTick(benchmark::State& state) {
    platform::Clock clock;
    platform::TimerService timers{clock};
    platform::Random random(2026);
    game::TimerStash stash;
    cooking::Owned owned{"wok", "wok9", "spatula10", "knife2", "rice", "noodle", "rice_clam", "noodle_shrimp"};
    cooking::Kitchen kitchen({timers, random, stash}, 13, owned);
    long events = 0;
    kitchen.setListener([&](const cooking::Event&) { ++events; });
    kitchen.begin();

    for (auto _ : state) {
        state.PauseTiming();
        if (kitchen.timeLeft() <= 1) kitchen.begin();
        for (int wok = 0; wok < cooking::kWoks; ++wok) {
            // Draggable food goes to the bin before the wokBusy test, so a wok this frees can take
            // new rice in the same pass.
            if (kitchen.wokFoodDraggable(wok)) kitchen.dropWokFood(wok, {cooking::Zone::Bin});
            if (!kitchen.wokBusy(wok)) kitchen.dropCounterFood(cooking::kRice, {cooking::wokZone(wok)});
            if (kitchen.cookTicks(wok) == 3) kitchen.dropCounterFood(cooking::kClam, {cooking::wokZone(wok)});
            kitchen.stir(wok);
            if (kitchen.cookTicks(wok) >= 9) kitchen.fireOff(wok);
        }
        state.ResumeTiming();
        timers.advanceTo(clock.now() + 1000);
    }
    benchmark::DoNotOptimize(events);
    state.counters["events/tick"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BusyKitchenTick);

}  // namespace
