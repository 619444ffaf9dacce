// The platform contract: everything the engine asks of its host, in one record
// the host fills, and the facts the host tells it. The engine never sees a
// window, a device or a platform header.
//
// How a host fills it: each host builds its table of services (what it gives,
// and why it gives none of the rest) and hands it to the one start-up every
// host runs, host_boot in platform/host_boot.h, which installs it, finds the
// data, opens the host's window through the host's own step, says the display
// here (display_width, display_height, refresh_hz: the engine takes
// engine.screen_width, engine.screen_height and engine.frame_ms from them),
// and runs host_run (core/engine.h). A service a host does not give keeps the
// portable default below: the steady clock, a thread sleep, the US layout,
// silence, no notes, a message on stderr.
#pragma once

#include "core/engine.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Display facts, taken from the installed record; read by the renderer.

struct PlatformServices {
    // ---- Display ----
    // The display size in pixels and its refresh rate in hertz (0 when the
    // display does not say). While the width is 0 the display is not known yet
    // and installing leaves engine.screen_width, engine.screen_height and engine.frame_ms alone.
    uint32_t display_width;
    uint32_t display_height;
    int refresh_hz;

    // ---- Clock ----
    // Monotonic counter and its frequency in counts per second. The origin is
    // the host's own (machine start, or a virtual clock's chosen start).
    uint64_t (*counter)();
    uint64_t (*counter_frequency)();
    // Sleep for about us microseconds; wait_us spins out whatever is left.
    void (*sleep_us)(uint64_t us);
    // A precise wait of exactly us microseconds, for a clock that cannot be
    // spun on (a virtual one moves only when told). Null: wait_us sleeps for
    // most of the interval and spins on the counter for the rest.
    void (*precise_wait_us)(uint64_t us);

    // ---- Keys ----
    // The key (keys.h) that types the lower-case character c in the current
    // keyboard layout, KEY_NONE when no key types it.
    uint8_t (*key_for_char)(char c);

    // ---- Sound ----
    // Start playing a WAVE file without waiting; a new cue replaces the last.
    void (*sound_play)(const char* path);
    // Stop the cue playing, if any (when the player mutes).
    void (*sound_stop)();

    // ---- Notes ----
    // Stop the program with one clear message naming the cause and a non-zero
    // exit code; for what makes the game unplayable at start.
    void (*fatal_error)(const char* message);
    // What just happened in the course of the game ("level 3", "win", "death",
    // "progress write 3"...), for a host that keeps a record; the game never
    // depends on it, and the windowed hosts ignore it.
    void (*note)(const char* event);

    // ---- The host loop's two steps (host_run, engine.h) ----
    // Deliver pending input: key events to input_key_down/up, a close sets
    // engine.quit_requested.
    void (*pump_events)();
    // Put the drawn frame on the display.
    void (*present)();

    // Where the user's own file name ("state.dat") lives: every file the game
    // writes goes to the per-user state folder, made on demand, never beside
    // the data. Empty when there is no usable folder; the host has then said
    // why, once, and the game keeps nothing.
    std::string (*user_file)(const char* name);
    // ---- Clock: the wait before a present ----
    // Sleep until the counter reaches deadline_us (in clock_us's microseconds)
    // on a timer armed with that deadline, so an early wake-up sleeps again to
    // the same moment; it may wake a little late. Null: sleep_us for the time
    // that is left.
    void (*sleep_until_us)(uint64_t deadline_us);

    // The folder of the player's own levels (VELMORA_LEVELS_DIR, else the
    // system's place for a user's data); empty where there is none. Not made
    // until something is kept there.
    std::string (*levels_dir)();

    // ---- Files that last: what file_replace does to make a file whole on the disk ----
    // Flush a stdio file down to the disk; false with errno. Null: fflush, which
    // leaves the bytes in the system's cache.
    bool (*file_sync)(FILE* file);
    // Rename from over to, lasting once it returns; false with the reason in
    // *why. Null: std::filesystem::rename.
    bool (*file_rename)(const char* from, const char* to, std::string* why);

    // ---- The clipboard: a replay code the player copies and pastes ----
    // Null: one kept in the program, which no other program sees.
    void (*clipboard_set)(const char* text);
    std::string (*clipboard_get)();
};

// The services in force. Until a host installs its own, they are the portable
// defaults.
const PlatformServices& platform();
void platform_install(const PlatformServices& services);
const PlatformServices& platform_defaults();

uint8_t key_for_char(char c);
// Plays nothing while the player has muted the game (engine.settings.muted).
void sound_play(const char* path);
[[noreturn]] void fatal_error(const char* message);
void game_note(const char* event);
std::string user_file(const char* name);
std::string levels_dir();
void clipboard_set(const char* text);
std::string clipboard_get();
// One line on the standard error, "velmora: message", for a fault the game
// plays on through (a progress file that cannot be written).
void warning(const char* message);
