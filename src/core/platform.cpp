// Portable defaults for the platform services, and the switch a host uses to
// put its own in place.
#include "core/platform.h"

#include "core/files.h"
#include "core/engine.h"
#include "core/keys.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <chrono>
#include <thread>


static uint64_t steady_counter()
{
    return (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count();
}

static uint64_t steady_frequency()
{
    using Period = std::chrono::steady_clock::period;
    return (uint64_t)(Period::den / Period::num);
}

static void thread_sleep(uint64_t us)
{
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// Virtual-key codes of a US layout: letters and digits are their upper-case
// characters.
static uint8_t us_layout_key(char c)
{
    if (c == ' ') return KEY_SPACE;
    return key_of_letter(c);
}

static void no_sound(const char*) {}
static void no_sound_stop() {}

static void print_and_exit(const char* message)
{
    fprintf(stderr, "velmora: %s\n", message);
    exit(1);
}

static void no_note(const char*) {}

// An engine run with no host (the unit tests) keeps its files where it runs.
static std::string working_dir_file(const char* name) { return name; }

static void nothing() {}

// With no host, the player's levels are where the variable says, if it does.
static std::string levels_dir_named() { return env_utf8("VELMORA_LEVELS_DIR"); }

static bool stdio_sync(FILE* file) { return fflush(file) == 0; }

static bool plain_rename(const char* from, const char* to, std::string* why)
{
    std::error_code error;
    std::filesystem::rename(path_from_utf8(from), path_from_utf8(to), error);
    if (error) *why = error.message();
    return !error;
}

static std::string own_clipboard;
static void own_clipboard_set(const char* text) { own_clipboard = text ? text : ""; }
static std::string own_clipboard_get() { return own_clipboard; }

static const PlatformServices DEFAULTS = {
    .display_width = 0,
    .display_height = 0,
    .refresh_hz = 0,
    .counter = steady_counter,
    .counter_frequency = steady_frequency,
    .sleep_us = thread_sleep,
    .precise_wait_us = nullptr,
    .key_for_char = us_layout_key,
    .sound_play = no_sound,
    .sound_stop = no_sound_stop,
    .fatal_error = print_and_exit,
    .note = no_note,
    .pump_events = nothing,
    .present = nothing,
    .user_file = working_dir_file,
    .sleep_until_us = nullptr,
    .levels_dir = levels_dir_named,
    .file_sync = stdio_sync,
    .file_rename = plain_rename,
    .clipboard_set = own_clipboard_set,
    .clipboard_get = own_clipboard_get,
};

static PlatformServices services = DEFAULTS;

const PlatformServices& platform() { return services; }
const PlatformServices& platform_defaults() { return DEFAULTS; }

void platform_install(const PlatformServices& installed)
{
    // The record as the host filled it: the display facts, and the waits that
    // mean something when null, stand as they are.
    services = installed;
    // A host may leave a service out; the portable default stands in for it.
    auto fill = [](auto& service, auto fallback) {
        if (!service) service = fallback;
    };
    fill(services.counter, DEFAULTS.counter);
    fill(services.counter_frequency, DEFAULTS.counter_frequency);
    fill(services.sleep_us, DEFAULTS.sleep_us);
    fill(services.key_for_char, DEFAULTS.key_for_char);
    fill(services.sound_play, DEFAULTS.sound_play);
    fill(services.sound_stop, DEFAULTS.sound_stop);
    fill(services.fatal_error, DEFAULTS.fatal_error);
    fill(services.note, DEFAULTS.note);
    fill(services.pump_events, DEFAULTS.pump_events);
    fill(services.present, DEFAULTS.present);
    fill(services.user_file, DEFAULTS.user_file);
    fill(services.levels_dir, DEFAULTS.levels_dir);
    fill(services.file_sync, DEFAULTS.file_sync);
    fill(services.file_rename, DEFAULTS.file_rename);
    fill(services.clipboard_set, DEFAULTS.clipboard_set);
    fill(services.clipboard_get, DEFAULTS.clipboard_get);
    if (installed.display_width != 0) {
        // Another size: the picture shown is not the one to show.
        if (installed.display_width != engine.screen_width || installed.display_height != engine.screen_height)
            game_picture_lost();
        engine.screen_width = installed.display_width;
        engine.screen_height = installed.display_height;
        engine.frame_ms = frame_ms_for_rate(installed.refresh_hz);
    }
}

uint8_t key_for_char(char c) { return services.key_for_char(c); }

void sound_play(const char* path)
{
    if (path && !engine.settings.muted) services.sound_play(path);
}

void game_note(const char* event)
{
    if (event) services.note(event);
}

std::string user_file(const char* name) { return name ? services.user_file(name) : std::string(); }

void warning(const char* message)
{
    fprintf(stderr, "velmora: %s\n", message ? message : "");
    fflush(stderr);
}

void fatal_error(const char* message)
{
    services.fatal_error(message ? message : "fatal error");
    exit(1);  // a host's report returns: the program still stops
}

std::string levels_dir() { return services.levels_dir(); }
void clipboard_set(const char* text) { services.clipboard_set(text); }
std::string clipboard_get() { return services.clipboard_get(); }
