// The platform contract: the few services the engine asks of its host, and the
// facts the host tells it. Every host (Windows, SDL, headless) fills these in
// before the first game lifetime; the engine never sees a window or a device.
#pragma once

#include <cstdint>
#include <string>

// Display facts, set once by the host before the first lifetime.
extern uint32_t screen_width;
extern uint32_t screen_height;

struct PlatformServices {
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
    // The virtual-key code that types the lower-case character c in the current
    // keyboard layout, 255 when no key types it.
    uint8_t (*key_for_char)(char c);
    // Start playing a WAVE file without waiting; a new cue replaces the last.
    void (*sound_play)(const char* path);
    // Stop the program with one clear message naming the cause and a non-zero
    // exit code; for what makes the game unplayable at start.
    void (*fatal_error)(const char* message);
    // What just happened in the course of the game ("level 3", "win", "death",
    // "progress write 3"...), for a host that keeps a record; the game never
    // depends on it, and the windowed hosts ignore it.
    void (*note)(const char* event);
    // Where the user's own file name ("state.dat") lives: every file the game
    // writes goes to the per-user state folder, made on demand, never beside
    // the data. Empty when there is no usable folder; the host has then said
    // why, once, and the game keeps nothing.
    std::string (*user_file)(const char* name);
};

// The services in force. Until a host installs its own, they are portable
// defaults: the standard steady clock, a thread sleep, the US layout and silence.
const PlatformServices& platform();
void platform_install(const PlatformServices& services);
const PlatformServices& platform_defaults();

uint8_t key_for_char(char c);
void sound_play(const char* path);
[[noreturn]] void fatal_error(const char* message);
void game_note(const char* event);
std::string user_file(const char* name);
// One line on the standard error, "velmora: message", for a fault the game
// plays on through (a progress file that cannot be written).
void warning(const char* message);
