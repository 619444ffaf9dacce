// The CPU a paced present costs while it waits for its deadline: a swap that
// returns at once (no vertical sync), then host_pace_present holding the frame
// to the display period on the real clock. Wall time per frame is the period;
// the CPU time per frame is what the wait spends awake.
#include "core/clock.h"
#include "core/engine.h"
#include "core/platform.h"
#include "platform/host.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PacedPresent(benchmark::State& state)
{
    PlatformServices services = platform_defaults();
    services.sleep_until_us = host_sleep_until_us;
    platform_install(services);
    engine.frame_ms = frame_ms_for_rate(60);
    host_pace_reset();
    for (auto _ : state) host_pace_present();
    state.SetItemsProcessed(state.iterations());
    platform_install(platform_defaults());
}
BENCHMARK(BM_PacedPresent)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
