// The engine's record, the game lifetime, the timed update pass and the host
// loop.
#include "core/engine.h"

#include "core/clock.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"

Engine engine;

static void nothing() {}
static bool always() { return true; }

static LifetimeHooks hooks = {nothing, nothing, nothing, nothing, nothing, nothing, always, nothing};
static bool frame_changed = true;

void game_set_hooks(const LifetimeHooks& installed)
{
    auto or_nothing = [](void (*f)()) { return f ? f : nothing; };
    hooks.load = or_nothing(installed.load);
    hooks.unload = or_nothing(installed.unload);
    hooks.view_resize = or_nothing(installed.view_resize);
    hooks.renderer_init = or_nothing(installed.renderer_init);
    hooks.renderer_clear = or_nothing(installed.renderer_clear);
    hooks.renderer_shutdown = or_nothing(installed.renderer_shutdown);
    hooks.frame_changes = installed.frame_changes ? installed.frame_changes : always;
    hooks.frame_keys = or_nothing(installed.frame_keys);
}

const LifetimeHooks& game_hooks() { return hooks; }

double frame_step_ms()
{
    return engine.frame_scale * BASE_FRAME_MS;
}

double frame_ms_for_rate(int hertz)
{
    if (hertz < 24 || hertz > 500) hertz = 60;
    return (double)(1000.0f / (float)hertz);
}

void game_start()
{
    if (engine.running) return;
    engine.running = true;
    frame_changed = true;
    engine.pool = pool_new();
    hooks.view_resize();
    hooks.renderer_init();
    hooks.renderer_clear();
    input_reset();
    hooks.load();
}

void game_update()
{
    // One reading: the time between two updates is counted once and only once,
    // so the steps add up to the time that passed.
    double now = clock_precise_ms();
    double elapsed_ms = now - engine.last_update_ms;
    engine.last_update_ms = now;
    // Game time is the time measured since the last update, bounded; a long
    // stall skips the frame instead of catching up, and releases are kept.
    double step_ms = clock_game_step_ms(elapsed_ms);
    if (step_ms == CLOCK_STEP_SKIP) return;
    engine.frame_scale = step_ms / BASE_FRAME_MS;
    pool_update(engine.pool);
    input_end_update();
}

void game_draw()
{
    if (!engine.running) return;
    // The entities draw their next picture either way; only the display is left
    // as it is when what it would show now is what it shows already.
    frame_changed = hooks.frame_changes();
    if (frame_changed) hooks.renderer_clear();
    pool_draw(engine.pool);
}

bool game_frame_changed() { return frame_changed; }

void game_frame()
{
    game_update();
    game_draw();
}

void game_stop()
{
    if (!engine.running) return;
    engine.running = false;
    pool_free(engine.pool);
    engine.pool = nullptr;
    hooks.unload();
    hooks.renderer_shutdown();
}

void host_run()
{
    do {
        engine.restart_requested = false;
        engine.quit_requested = false;
        game_start();
        while (!engine.quit_requested) {
            platform().pump_events();
            if (key_released(KEY_ESCAPE) && !engine.escape_goes_back) engine.quit_requested = true;
            else hooks.frame_keys();
            game_frame();
            platform().present();
        }
        game_stop();
    } while (engine.restart_requested);
}
