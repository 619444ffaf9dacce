// The engine's own state, in one record: the entity pool of the running
// lifetime, the frame driver's clock, the requests that end a lifetime, and
// the display as the host says it is. Nothing else in core keeps state that
// lives across frames; a test that wants a fresh engine assigns Engine{}.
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
};

extern Engine engine;
