// The browser host's services and its steps of the start-up: the page's
// canvas and context, the storage the browser keeps, the sound, and the
// lifetimes, which in a page never end.
//
// In a page there is nothing to quit to: Escape shows a "Paused" card and the
// game goes on from the very same board; the end of the game shows a "Play
// again" card that starts again at level 1.
#include "platform/web/web_host.h"

#include "core/clock.h"
#include "core/engine.h"
#include "core/platform.h"
#include "game/host_api.h"
#include "platform/web/web_clipboard.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"
#include "platform/web/web_sound.h"
#include "platform/web/web_storage.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The game reached its ending in the lifetime that just stopped.
static bool game_ended = false;

static uint64_t web_counter() { return (uint64_t)(emscripten_get_now() * 1000.0); }
static uint64_t web_frequency() { return 1000000; }
// A thread sleep would spin the page's only thread; this one lets the browser run.
static void web_sleep(uint64_t us) { emscripten_sleep((unsigned)(us / 1000)); }

static void web_fatal(const char* message)
{
    fprintf(stderr, "velmora: %s\n", message);
    web_page_fail(message);
    // The page keeps the message up; there is no process to end.
    for (;;) emscripten_sleep(60 * 1000);
}

// clang-format off
EM_JS(void, page_note, (const char* event), {
    // A test hook, as the event report is on the desktop: the page itself
    // never sets it.
    const hooks = window.velmoraHooks;
    if (hooks && hooks.note) hooks.note(UTF8ToString(event));
});
// clang-format on

// The player's files live in the folder the browser keeps.
static std::string web_user_file(const char* name) { return std::string(WEB_STATE_DIR) + "/" + name; }
// The player's own levels, in a folder of it, kept the same way.
static std::string web_levels_dir() { return std::string(WEB_STATE_DIR) + "/levels"; }

// The page's size decides the drawing buffer's; the engine hears of a new one
// as a host tells it its display.
static void web_pump()
{
    web_pump_events();
    uint32_t width = 0, height = 0;
    web_page_size(&width, &height);
    PlatformServices services = platform();
    if (width != services.display_width || height != services.display_height) {
        services.display_width = width;
        services.display_height = height;
        platform_install(services);
    }
}

// The one place a frame reaches the page. Drawing work the game can skip at
// rest belongs to the engine's frame; this only hands the frame on and keeps
// the player's folder written out.
static void web_frame_present()
{
    if (game_frame_changed()) {
        web_present(game_at_rest());
        web_storage_flush();
        return;
    }
    // Nothing new to show: the page waits until input or the next change the
    // game says is due, and the game then runs the passes the wait stood for:
    // by the clock in a player's page, or, where a test counts the frames, one
    // at each browser frame it waited through, at that frame's time.
    uint64_t due_us = game_rest_deadline_us();
    double until_ms = due_us == UINT64_MAX ? INFINITY : (double)due_us / 1000.0;
    std::vector<double> waited = web_present_resting(game_at_rest(), until_ms);
    web_storage_flush();
    for (double at : waited)
        if (!game_rest_pass_at(clock_ms_of_count((uint64_t)(at * 1000.0)))) break;
}

static void web_note(const char* event)
{
    if (strcmp(event, "ending") == 0) game_ended = true;
    web_page_note(event);
    page_note(event);
}

HostServices web_services()
{
    HostServices table = {"web", {}, {ABSENT_PRECISE_WAIT}};
    PlatformServices& s = table.record;
    // The clock: the page's, and a sleep that lets the browser run.
    s.counter = web_counter;
    s.counter_frequency = web_frequency;
    s.sleep_us = web_sleep;
    table.absent.push_back({"sleep_until_us", "the browser has no timer on a deadline: a sleep for the time left"});
    // The page's own: its two steps of the host loop, its message, its notes.
    s.pump_events = web_pump;
    s.present = web_frame_present;
    s.fatal_error = web_fatal;
    s.note = web_note;
    table.absent.push_back({"key_for_char", "the page names keys by where they sit: the US layout's letters"});
    s.sound_play = web_sound_play;
    s.sound_stop = web_sound_stop;
    // The player's files: the folder the browser keeps, and nothing more.
    s.user_file = web_user_file;
    s.levels_dir = web_levels_dir;
    // The system's clipboard where the browser allows it, else the game's own.
    s.clipboard_set = web_clipboard_set;
    s.clipboard_get = web_clipboard_get;
    table.absent.push_back({"file_sync", "the browser's storage is written out whole after the frame"});
    table.absent.push_back({"file_rename", "the page's file system renames in memory: a plain rename"});
    return table;
}

// Without storage the game plays all the same, and says so once.
static void web_open_storage()
{
    if (!web_storage_open()) web_storage_said_unkept();
}

static bool web_open_window(HostDisplay* display, std::string* why)
{
    char message[512];
    if (!web_page_open(message, sizeof message)) {
        *why = message;
        return false;
    }
    web_page_size(&display->width, &display->height);
    // The browser refreshes at its own rate and says nothing of it; a frame
    // is drawn at every one, and game time follows the clock. 60 Hz only
    // sets how long a stall must be before the engine skips it.
    display->refresh_hz = 60;
    return true;
}

static void web_open_devices()
{
    web_sound_open();  // without audio the game plays silent
    game_set_escape_word("pause");
}

// Escape pauses inside the lifetime (web_pump_events), so a lifetime ends only
// at the end of the game, and a page never stops.
static void web_run()
{
    // A link to a level or a replay opens it.
    web_take_link();
    for (;;) {
        game_ended = false;
        host_run();
        web_storage_flush();
        if (game_ended) {
            web_wait_on_card(WebCard::play_again);
            game_start_at_level(1);
        }
    }
}

HostBoot web_boot()
{
    HostBoot boot;
    boot.services = web_services();
    // The content is preloaded into the page's file system at /assets.
    boot.executable_dir = "/";
    boot.open_user_files = web_open_storage;
    // One page has the folder to itself: the browser keeps it per site, and a
    // second tab works on its own copy, so there is no lock to take.
    boot.lock_state_folder = false;
    // The settings live in the same kept folder as the progress.
    boot.keep_settings = true;
    boot.open_window = web_open_window;
    boot.open_devices = web_open_devices;
    // No signals reach a page.
    boot.stop_on_signals = false;
    boot.run = web_run;
    return boot;
}
