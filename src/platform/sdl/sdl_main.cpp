// velmora on Linux: the SDL window and context, then the engine's host loop
// with SDL's event queue as its input step and glFinish plus the buffer swap as
// its present step.
#include "core/clock.h"
#include "core/game.h"
#include "core/platform.h"
#include "core/settings.h"
#include "graphics/gl.h"
#include "game/host_api.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "platform/data_check.h"
#include "platform/durable_files.h"
#include "platform/host.h"
#include "platform/host_stop.h"
#include "platform/instance_lock.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_options.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_window.h"
#if VELMORA_SDL_SOUND
#include "platform/sdl/sdl_sound.h"
#endif

#include <SDL.h>

#include <cstdio>
static SdlWindow window;

static uint64_t sdl_counter() { return SDL_GetPerformanceCounter(); }
static uint64_t sdl_frequency() { return SDL_GetPerformanceFrequency(); }

static void sdl_fatal(const char* message)
{
    fprintf(stderr, "velmora: %s\n", message);
    // Out of the way, so the box is not hidden behind a full-screen window.
    if (window.window) SDL_HideWindow(window.window);
    // The box needs a display; without one the message on stderr is all.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Velmora", message, nullptr) != 0)
        fprintf(stderr, "velmora: (no message box: %s)\n", SDL_GetError());
}

// Windows reports keys pressed with Alt (and F10) as system keys, which the
// game never records; the same keys are left out here.
static bool system_key(const SDL_KeyboardEvent& key)
{
    return (key.keysym.mod & KMOD_ALT) || key.keysym.sym == SDLK_F10 || key.keysym.sym == SDLK_LALT ||
           key.keysym.sym == SDLK_RALT;
}

// The Enter of Alt+Enter is the window's: its release is not the game's Enter
// (which leaves a level for the menu), also when Alt is let go first.
static bool window_enter_down = false;

static bool enter_key(const SDL_KeyboardEvent& key)
{
    return key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
}

// F11, or Enter with Alt: between full screen and a window, remembered.
static bool window_switch_key(const SDL_KeyboardEvent& key)
{
    if (key.keysym.sym == SDLK_F11) return true;
    return enter_key(key) && (key.keysym.mod & KMOD_ALT);
}

static void switch_window()
{
    sdl_window_set_windowed(&window, !window.windowed);
    engine.settings.windowed = window.windowed;
    settings_save();
    host_set_display(window.width, window.height);
}

// The controls card names the movement keys as this keyboard labels them.
static void name_move_keys()
{
    char labels[6];
    sdl_key_labels(labels);
    game_set_key_labels(labels);
}

static void sdl_pump_events()
{
    host_stop_poll();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (sdl_gamepad_event(event)) continue;
        switch (event.type) {
        case SDL_QUIT:
            engine.quit_requested = true;
            break;
        case SDL_KEYMAPCHANGED:
            name_move_keys();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine.quit_requested = true;
            // Uncovered: what the window showed may be gone, so the next frame
            // draws its picture again even when nothing in it changed.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) screen_show_forget();
            // The window manager may size the window as it likes: the picture
            // follows the drawable, at its whole scale.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && sdl_window_measure(&window))
                host_set_display(window.width, window.height);
            break;
        case SDL_KEYDOWN:  // auto-repeat included: each just sets the held flag again
        case SDL_KEYUP: {
            if (window_switch_key(event.key)) {
                if (event.type == SDL_KEYDOWN && !event.key.repeat) switch_window();
                if (enter_key(event.key)) window_enter_down = event.type == SDL_KEYDOWN;
                break;
            }
            if (enter_key(event.key) && event.type == SDL_KEYUP && window_enter_down) {
                window_enter_down = false;
                break;
            }
            if (system_key(event.key)) break;
            uint8_t code = sdl_game_key(event.key.keysym);
            if (!code) break;
            if (event.type == SDL_KEYDOWN) {
                input_key_down(code);
            } else {
                input_key_up(code);
            }
            break;
        }
        case SDL_TEXTINPUT:
            input_text(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:  // a touch comes as the left button too
            if (event.button.button == SDL_BUTTON_LEFT) input_pointer_press(event.button.x, event.button.y);
            break;
        default:
            break;
        }
    }
    sdl_gamepad_poll();
}

// Until the deadline or the first event, which stays queued for the input step.
static bool sdl_wait_for_input(uint64_t deadline_us)
{
    uint64_t now = clock_us();
    if (deadline_us <= now) return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    int ms = (int)((deadline_us - now + 999) / 1000);
    return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

static void sdl_present()
{
    // A frame that drew nothing new leaves the window as it is.
    if (!game_frame_changed()) {
        host_rest(sdl_wait_for_input);
        return;
    }
    gl.Finish();
    SDL_GL_SwapWindow(window.window);
    host_pace_present();
}

int main(int argc, char** argv)
{
    int code = sdl_options(argc, argv);
    if (code >= 0) return code;
    PlatformServices services = platform_defaults();
    services.counter = sdl_counter;
    services.counter_frequency = sdl_frequency;
#if defined(__linux__)
    services.sleep_until_us = host_sleep_until_us;
#endif
    services.key_for_char = sdl_key_for_char;
    services.clipboard_set = sdl_clipboard_set;
    services.clipboard_get = sdl_clipboard_get;
    services.fatal_error = sdl_fatal;
    services.user_file = host_user_file;
    services.levels_dir = host_levels_dir;
    services.file_sync = host_file_sync;
    services.file_rename = host_file_rename;
    services.pump_events = sdl_pump_events;
    services.present = sdl_present;
#if VELMORA_SDL_SOUND
    services.sound_play = sdl_sound_play;
    services.sound_stop = sdl_sound_stop;
#endif
    host_report_events(services);
    platform_install(services);

    char* base = SDL_GetBasePath();
    host_enter_data_dir(base, VELMORA_DATA_DIR);
    SDL_free(base);
    host_check_data();
    // Before anything touches state.dat: a second copy stops here.
    host_hold_state_folder();
    settings_init(settings_default_path());

    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    char message[512];
    if (!sdl_window_open(&window, message, sizeof message, engine.settings.windowed)) fatal_error(message);
    sdl_window_set_icon(&window, "assets/img/icon.px");
    services.display_width = window.width;
    services.display_height = window.height;
    services.refresh_hz = window.refresh_hz;
    platform_install(services);
    host_set_display(window.width, window.height);
    std::string small = host_display_problem(window.width, window.height);
    if (!small.empty()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Velmora", small.c_str(), window.window);
    if (!shader_check(PIXEL_SHADER_BASE, message, sizeof message)) fatal_error(message);

#if VELMORA_SDL_SOUND
    if (!sdl_sound_open()) fprintf(stderr, "velmora: no sound device: the game plays silently\n");
#endif
    SDL_ShowCursor(SDL_DISABLE);
    sdl_gamepad_open();  // without it, the keyboard alone
    name_move_keys();

    game_set_hooks(game_lifetime_hooks());
    host_stop_on_signals();
    host_run();
    host_stop_signals_restore();
    host_report_frames();

#if VELMORA_SDL_SOUND
    sdl_sound_close();
#endif
    sdl_gamepad_close();
    sdl_window_close(&window);
    SDL_Quit();
    return 0;
}
