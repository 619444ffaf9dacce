// The real window's frame rate: the SDL window and GL context, the engine's
// renderer drawing the screen quad, then the host's present step (the swap,
// the pacing), frame after frame. Where the swap waits for vertical
// sync the rate is the display's; under Xvfb, which has none, it is the
// pacing's, and should come out near 60 per second. Needs a display and the
// built assets: run it from the build folder, for instance
//   tests/platform/xvfb_run.sh 1280x720 build/default/bench/window_bench
// from the source folder with the working directory build/default.
#include "core/platform.h"
#include "core/pool.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"
#include "platform/host.h"
#include "platform/sdl/sdl_window.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WindowFrame(benchmark::State& state)
{
    SdlWindow window;
    char message[512];
    if (!sdl_window_open(&window, message, sizeof message)) {
        state.SkipWithError(message);
        return;
    }
    PlatformServices services = platform();
    services.display_width = window.width;
    services.display_height = window.height;
    services.refresh_hz = window.refresh_hz;
    platform_install(services);
    view_update();
    renderer_init();
    engine.pool = pool_new();
    screen_add();
    host_pace_reset();
    for (auto _ : state) {
        renderer_clear();
        pool_draw(engine.pool);
        SDL_GL_SwapWindow(window.window);
        host_pace_present();
    }
    state.counters["frames_per_second"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    pool_free(engine.pool);
    engine.pool = nullptr;
    renderer_shutdown();
    sdl_window_close(&window);
}
BENCHMARK(BM_WindowFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
