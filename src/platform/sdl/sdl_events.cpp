// The SDL host's input step: window events, keys, gamepads and stop requests.
#include "platform/sdl/sdl_host.h"

#include "core/clock.h"
#include "core/input.h"
#include "core/engine.h"
#include "core/settings.h"
#include "game/host_api.h"
#include "graphics/screen.h"
#include "platform/host.h"
#include "platform/host_stop.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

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

// F11 (unless the player put the window on another key), or Enter with Alt:
// between full screen and a window, remembered.
static bool window_switch_key(const SDL_KeyboardEvent& key)
{
    if (key.keysym.sym == SDLK_F11 && settings_command_key(KEYCMD_WINDOW) == KEY_F11) return true;
    return enter_key(key) && (key.keysym.mod & KMOD_ALT);
}

static void switch_window()
{
    SdlWindow& window = sdl_game_window();
    sdl_window_set_windowed(&window, !window.windowed);
    engine.settings.windowed = window.windowed;
    settings_save();
    host_set_display(window.width, window.height);
}

void sdl_name_move_keys()
{
    char labels[6];
    sdl_key_labels(labels);
    game_set_key_labels(labels);
}

void sdl_pump_events()
{
    host_stop_poll();
    // The settings page, or the window key the player chose, asks for the other.
    SdlWindow& window = sdl_game_window();
    if (window.windowed != engine.settings.windowed) {
        sdl_window_set_windowed(&window, engine.settings.windowed);
        host_set_display(window.width, window.height);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (sdl_gamepad_event(event)) continue;
        switch (event.type) {
        case SDL_QUIT:
            engine.quit_requested = true;
            break;
        case SDL_KEYMAPCHANGED:
            sdl_name_move_keys();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine.quit_requested = true;
            // Uncovered: what the window showed may be gone, so the next frame
            // draws its picture again even when nothing in it changed.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) screen_show_forget();
            // The window manager may size the window as it likes: the picture
            // follows the drawable, at its whole scale.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && sdl_window_measure(&sdl_game_window()))
                host_set_display(sdl_game_window().width, sdl_game_window().height);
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

bool sdl_wait_for_input(uint64_t deadline_us)
{
    uint64_t now = clock_us();
    if (deadline_us <= now) return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    // No deadline: only input ends the wait.
    if (deadline_us == UINT64_MAX) return SDL_WaitEventTimeout(nullptr, -1) == 1;
    int ms = (int)std::min<uint64_t>((deadline_us - now + 999) / 1000, INT32_MAX);
    return SDL_WaitEventTimeout(nullptr, ms) == 1;
}
