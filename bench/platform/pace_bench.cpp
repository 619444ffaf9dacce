// The CPU a paced present costs while it waits for its deadline: a swap that
// returns at once (no vertical sync), then host_pace_present holding the frame
// to the display period on the real clock. Wall time per frame is the period;
// the CPU time per frame is what the wait spends awake.
#include "core/clock.h"
#include "core/game.h"
#include "core/platform.h"
#include "platform/host.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <time.h>

namespace {

// The Linux host's deadline sleep (sdl_main.cpp), over the portable steady clock.
void sleep_until(uint64_t deadline_us)
{
    uint64_t now = clock_us();
    if (deadline_us <= now) return;
    timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    uint64_t ns = (uint64_t)at.tv_nsec + (deadline_us - now) * 1000;
    at.tv_sec += (time_t)(ns / 1000000000);
    at.tv_nsec = (long)(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

void BM_PacedPresent(benchmark::State& state)
{
    PlatformServices services = platform_defaults();
    services.sleep_until_us = sleep_until;
    platform_install(services);
    frame_ms = frame_ms_for_rate(60);
    host_pace_reset();
    for (auto _ : state) host_pace_present();
    state.SetItemsProcessed(state.iterations());
    platform_install(platform_defaults());
}
BENCHMARK(BM_PacedPresent)->Iterations(240)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
