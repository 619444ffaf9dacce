// The engine: its own state in one record (the entity pool of the running
// lifetime, the frame driver's clock, the requests that end a lifetime, the
// display as the host says it is), and its lifetime, game_start ..
// game_frame* .. game_stop, with the one host loop every platform runs with
// its own two steps. Nothing else in core keeps state that lives across
// frames; a test that wants a fresh engine assigns Engine{}.
#pragma once

#include "core/settings.h"

#include <cstdint>

struct EntityPool;

struct Engine {
    EntityPool* pool = nullptr;  // the one pool of the running lifetime; null between lifetimes
    bool running = false;        // a lifetime is on (game_start .. game_stop)
    // The display period in ms; set once by the host before the first lifetime.
    double frame_ms = (double)(1000.0f / 60.0f);
    // The measured time since the previous update over BASE_FRAME_MS, assigned
    // at every update pass that runs.
    double frame_scale = 1.0;
    double last_update_ms = 0.0;
    bool quit_requested = false;
    bool restart_requested = false;
    // The game takes Escape as its own way back (out of a level tried from the
    // editor, out of a name being typed) rather than as the quit key.
    bool escape_goes_back = false;
    // The display in pixels, as the host installed it (platform.h).
    uint32_t screen_width = 0;
    uint32_t screen_height = 0;
    // The settings in force: the defaults until settings_init reads the file.
    Settings settings;
    // When the picture next changes, as the last update pass's entities said
    // (frame_due_in_ms): game time after that pass; 0 when that pass itself
    // may have changed it, infinity when only input can.
    double due_ms = 0.0;
    // The canvas holds the picture the display shows: a still pass then has
    // nothing to draw.
    bool canvas_shown = false;
    bool changed_since_draw = true;  // a pass since the last draw pass that was not still
    // Every pass draws, whatever the entities say: to check that what they say
    // is true (the pictures must come out the same).
    bool always_draw = false;
    uint64_t draw_passes = 0;  // draw passes that drew, since the program started
};

extern Engine engine;

// ---- The lifetime and the frame driver ----

constexpr double BASE_FRAME_MS = 16.666666666666668;  // the double nearest 1000/60

// The game time one update pass advances every timed entity by: the time
// measured since the previous update, bounded as clock_game_step_ms says,
// whatever the refresh rate and however late the frame.
double frame_step_ms();

// engine.frame_ms for a refresh rate in hertz, in single precision as the display
// reports it; a rate of 0 or 1 ("default") or outside 24..500 Hz counts as 60.
double frame_ms_for_rate(int hertz);

// What a lifetime calls above core: the game's content and the renderer. Core
// knows neither; the program's entry hands this table in before the first
// lifetime (the game exports its own, game_lifetime_hooks in game/host_api.h).
// An entry left null does nothing, so a test can run bare lifetimes.
struct LifetimeHooks {
    void (*load)();               // add the first scene to engine.pool
    void (*unload)();             // free what load loaded
    void (*view_resize)();        // size the virtual screen from the display
    void (*renderer_init)();      // GL state, shader program, quad buffers
    void (*renderer_clear)();     // clear the display to the clear colour
    void (*renderer_shutdown)();  // release what renderer_init made
    // Whether the frame about to be drawn shows anything the last one shown did
    // not; false lets the draw pass leave the display alone. Null: every frame
    // does.
    bool (*frame_changes)();
    // What the game's own keys between frames mean, before the frame is
    // updated: ending the lifetime to start again, muting. Null: none.
    void (*frame_keys)();
};
void game_set_hooks(const LifetimeHooks& hooks);
const LifetimeHooks& game_hooks();

void game_start();
// One update pass and one draw pass. A draw pass whose picture is the one
// already shown clears and draws nothing on the display: its present step then
// has nothing to show (game_frame_changed), and a host waits out the period
// instead of presenting the same picture again.
void game_frame();
// Whether the last draw pass drew a new picture on the display, for the host's
// present step.
bool game_frame_changed();
void game_update();
// The update pass at a given time on the clock (clock_precise_ms), for a rest's
// passes.
void game_update_at(double now_ms);
void game_draw();
void game_stop();

// ---- When the picture next changes ----

// What an entity's update says of the pass it ran in: what it shows may next
// change ms of game time from now (0: it changed in this pass, or changes in
// every pass). frame_due_never: nothing but input, or another entity, changes
// it. An update that says nothing counts as 0, so only an entity that knows it
// is still lets the game rest; and a pass with input in it (or a key held), or
// in which an entity came or went, is due at once whatever they say.
void frame_due_in_ms(double ms);
void frame_due_never();
// Whether the last update pass left the picture as it was, so its draw pass
// has nothing new to show.
bool frame_still();
// The display lost what it showed (a window uncovered, a context made anew, a
// new display size): the next frame draws, whatever the passes say.
void game_picture_lost();
// The pool's update pass, around each entity's update.
void frame_due_entity_begin();
void frame_due_entity_end();

// A host's rest, when the last frame showed nothing new: the time (the
// clock's, in us) the next change is due, or UINT64_MAX when only input can
// bring one. Then, once the rest is over and before the host reads its input,
// game_rest_end runs the update passes the display periods of the rest stood
// for (without drawing), so game time moves on as it would have had the host
// woken at each; it stops early at a pass that changes the picture.
uint64_t game_rest_deadline_us();
void game_rest_end();
// One of a rest's passes, at a time on the clock (clock_precise_ms) the host
// kept for it (a browser frame it waited through, say): false, and no pass,
// once a pass of the rest has changed the picture or the game is to stop.
bool game_rest_pass_at(double now_ms);

// Runs game lifetimes until a quit without restart, with the installed
// platform's pump_events and present as the loop's two steps (platform.h);
// returns when the host should tear down.
void host_run();
