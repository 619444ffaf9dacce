// velmora in a browser: the page's canvas and WebGL context, then the engine's
// host loop with the page's queued events as its input step and a wait for the
// browser's next frame as its present step. The loop blocks as on the desktop;
// ASYNCIFY lets the browser run while the present step waits.
//
// In a page there is nothing to quit to: Escape shows a "Paused" card and the
// game goes on from the very same board; the end of the game shows a "Play
// again" card that starts again at level 1.
#include "core/clock.h"
#include "core/game.h"
#include "core/platform.h"
#include "game/host_api.h"
#include "graphics/renderer.h"
#include "platform/data_check.h"
#include "platform/host.h"
#include "platform/web/web_clipboard.h"
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"
#include "platform/web/web_sound.h"
#include "platform/web/web_storage.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>

static PlatformServices services;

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

// The page's size decides the drawing buffer's; the engine hears of a new one
// as a host tells it its display.
static void web_pump()
{
    web_pump_events();
    uint32_t width = 0, height = 0;
    web_page_size(&width, &height);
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
    web_present(game_at_rest());
    web_storage_flush();
}

static void web_note(const char* event)
{
    if (strcmp(event, "ending") == 0) game_ended = true;
    web_page_note(event);
    page_note(event);
}

int main()
{
    services = platform_defaults();
    services.counter = web_counter;
    services.counter_frequency = web_frequency;
    services.sleep_us = web_sleep;
    // key_for_char stays the default, the US keyboard's: the page names keys by
    // where they sit, whatever the layout types there.
    services.sound_play = web_sound_play;
    services.sound_stop = web_sound_stop;
    services.fatal_error = web_fatal;
    services.note = web_note;
    services.user_file = web_user_file;
    services.pump_events = web_pump;
    services.present = web_frame_present;
    services.clipboard_set = web_clipboard_set;
    services.clipboard_get = web_clipboard_get;
    platform_install(services);

    // The content is preloaded into the page's file system at /assets. One
    // page has the folder to itself: the browser keeps it per site, and a
    // second tab works on its own copy, so there is no lock to take.
    host_enter_data_dir("/", nullptr);
    host_check_data();

    char message[512];
    if (!web_page_open(message, sizeof message)) fatal_error(message);
    // Without storage the game plays all the same, and says so once.
    if (!web_storage_open()) web_storage_said_unkept();
    web_page_size(&services.display_width, &services.display_height);
    // The browser refreshes at its own rate and says nothing of it; a frame
    // is drawn at every one, and game time follows the clock. 60 Hz only
    // sets how long a stall must be before the engine skips it.
    services.refresh_hz = 60;
    platform_install(services);
    if (!shader_check(PIXEL_SHADER_BASE, message, sizeof message)) fatal_error(message);
    web_sound_open();  // without audio the game plays silent

    game_set_hooks(game_lifetime_hooks());
    game_set_escape_word("pause");
    web_take_link();
    // Escape pauses inside the lifetime (web_pump_events), so a lifetime ends
    // only at the end of the game.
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
