// The engine's record, the game lifetime, the timed update pass and the host
// loop.
#include "core/engine.h"

#include "core/clock.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"

#include <cmath>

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
    engine.due_ms = 0.0;
    engine.canvas_shown = false;
    engine.changed_since_draw = true;
    engine.pool = pool_new();
    hooks.view_resize();
    hooks.renderer_init();
    hooks.renderer_clear();
    input_reset();
    hooks.load();
}

// What the entities of the running pass said of when the picture next
// changes, and what the one updating now has said.
static double pass_due_ms = 0.0;
static bool entity_said = false;

void frame_due_entity_begin() { entity_said = false; }

void frame_due_entity_end()
{
    if (!entity_said) pass_due_ms = 0.0;
}

void frame_due_in_ms(double ms)
{
    entity_said = true;
    if (!(ms > 0.0)) ms = 0.0;
    if (ms < pass_due_ms) pass_due_ms = ms;
}

void frame_due_never() { entity_said = true; }

bool frame_still() { return engine.due_ms > 0.0; }

void game_picture_lost() { engine.canvas_shown = false; }

void game_update() { game_update_at(clock_precise_ms()); }

void game_update_at(double now_ms)
{
    // One reading: the time between two updates is counted once and only once,
    // so the steps add up to the time that passed.
    double elapsed_ms = now_ms - engine.last_update_ms;
    engine.last_update_ms = now_ms;
    // Game time is the time measured since the last update, bounded; a long
    // stall skips the frame instead of catching up, and releases are kept.
    double step_ms = clock_game_step_ms(elapsed_ms);
    if (step_ms == CLOCK_STEP_SKIP) {
        engine.due_ms = 0.0;
        engine.changed_since_draw = true;
        return;
    }
    engine.frame_scale = step_ms / BASE_FRAME_MS;
    bool input = input_active();
    uint32_t changes = engine.pool ? engine.pool->changes : 0;
    pass_due_ms = INFINITY;
    pool_update(engine.pool);
    if (input || !engine.pool || engine.pool->changes != changes) pass_due_ms = 0.0;
    engine.due_ms = pass_due_ms;
    if (!frame_still()) engine.changed_since_draw = true;
    input_end_update();
}

void game_draw()
{
    if (!engine.running) return;
    // A still pass over a canvas the display already shows: nothing to draw,
    // nothing to compare, nothing to show.
    if (!engine.changed_since_draw && engine.canvas_shown && !engine.always_draw) {
        frame_changed = false;
        return;
    }
    engine.draw_passes++;
    // The entities draw their next picture either way; only the display is left
    // as it is when what it would show now is what it shows already.
    frame_changed = hooks.frame_changes();
    if (frame_changed) hooks.renderer_clear();
    pool_draw(engine.pool);
    // The display now shows the picture the last draw pass drew; the canvas
    // holds this pass's, the same when nothing changed in between.
    engine.canvas_shown = !engine.changed_since_draw;
    engine.changed_since_draw = false;
}

uint64_t game_rest_deadline_us()
{
    if (!engine.running || engine.always_draw) return clock_us();
    // A picture drawn and not shown yet, or a pass that may change it: the
    // next frame, as an ordinary one.
    if (!engine.canvas_shown || !frame_still()) return clock_us() + (uint64_t)(engine.frame_ms * 1000.0);
    if (std::isinf(engine.due_ms)) return UINT64_MAX;
    double due_at_ms = engine.last_update_ms + engine.due_ms;
    double now_ms = clock_precise_ms();
    uint64_t now_us = clock_us();
    return due_at_ms <= now_ms ? now_us : now_us + (uint64_t)std::ceil((due_at_ms - now_ms) * 1000.0);
}

void game_rest_end()
{
    if (!engine.running || !engine.canvas_shown || !frame_still()) return;
    double period = engine.frame_ms;
    double now = clock_precise_ms();
    if (std::isinf(engine.due_ms)) {
        // Nothing was counting: the time at rest moves nobody on, and the next
        // pass is an ordinary one.
        if (now - engine.last_update_ms > period) engine.last_update_ms = now - period;
        return;
    }
    // The passes the rest stood for, all but the one the coming frame runs;
    // past a stall's length the rest is a stall, not played catch-up.
    double periods = std::floor((now - engine.last_update_ms) / period + 0.5) - 1.0;
    double most = std::floor(CLOCK_STALL_MS / period);
    if (periods > most) {
        engine.last_update_ms = now - (most + 1.0) * period;
        periods = most;
    }
    for (; periods > 0; periods--)
        if (!game_rest_pass_at(engine.last_update_ms + period)) break;
}

bool game_rest_pass_at(double now_ms)
{
    if (!engine.running || engine.changed_since_draw || engine.quit_requested) return false;
    game_update_at(now_ms);
    return true;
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
