// The SDL host's services and its steps of the start-up: the window and its
// context, the devices, the present step, the teardown.
#include "platform/sdl/sdl_host.h"

#include "core/clock.h"
#include "core/engine.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "platform/host.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_keys.h"
#if VELMORA_SDL_SOUND
#include "platform/sdl/sdl_sound.h"
#endif

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstring>

static SdlWindow window;

// Where the GL draws on the CPU (Mesa's software drivers), in an X11 window
// with Mesa's copy of a part of the back buffer to the window, a new picture
// is drawn only where it changed and only that part is copied: the back
// buffer is never swapped, so it always holds the whole picture. There the
// quad's fragments are the CPU's work, most of it at rest. Elsewhere (a GPU,
// which draws the quad for next to nothing and waits for the display) every
// present is a whole swap.
#if defined(SDL_VIDEO_DRIVER_X11)
using CopySubBuffer = void (*)(Display*, Window, int, int, int, int);
using QueryExtensions = const char* (*)(Display*, int);
static CopySubBuffer copy_sub_buffer = nullptr;
static Display* x_display = nullptr;
static Window x_window = 0;
#endif

static void partial_presents_find()
{
    renderer.partial_presents = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    copy_sub_buffer = nullptr;
    if (getenv("VELMORA_WHOLE_PRESENTS")) return;
    const char* drawer = (const char*)gl.GetString(GL_RENDERER);
    if (!drawer || !(strstr(drawer, "llvmpipe") || strstr(drawer, "softpipe") || strstr(drawer, "swrast"))) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    auto query = (QueryExtensions)SDL_GL_GetProcAddress("glXQueryExtensionsString");
    const char* extensions = query ? query(info.info.x11.display, DefaultScreen(info.info.x11.display)) : nullptr;
    if (!extensions || !strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
    copy_sub_buffer = (CopySubBuffer)SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    if (!copy_sub_buffer) return;
    x_display = info.info.x11.display;
    x_window = info.info.x11.window;
    renderer.partial_presents = true;
#endif
}

SdlWindow& sdl_game_window() { return window; }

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

static void sdl_present()
{
    // A frame that drew nothing new leaves the window as it is.
    if (!game_frame_changed()) {
        host_rest(sdl_wait_for_input);
        return;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (renderer.partial_presents) {
        int width = (int)engine.screen_width, height = (int)engine.screen_height;
        if (renderer.present_whole)
            copy_sub_buffer(x_display, x_window, 0, 0, width, height);
        else
            copy_sub_buffer(x_display, x_window, renderer.present_x,
                            height - renderer.present_y - (int)renderer.present_height, (int)renderer.present_width,
                            (int)renderer.present_height);
        host_pace_present();
        return;
    }
#endif
    SDL_GL_SwapWindow(window.window);
    host_pace_present();
}

HostServices sdl_services()
{
    HostServices table = {"sdl", {}, {ABSENT_PRECISE_WAIT, ABSENT_WINDOW_NOTES}};
    PlatformServices& s = table.record;
    // The clock: SDL's counter, a sleep to a deadline where the system has one.
    s.counter = sdl_counter;
    s.counter_frequency = sdl_frequency;
    table.absent.push_back({"sleep_us", "the portable thread sleep is what SDL's own delay would be"});
#if defined(__linux__)
    s.sleep_until_us = host_sleep_until_us;
#else
    table.absent.push_back({"sleep_until_us", "no absolute sleep on this system: a sleep for the time left"});
#endif
    // The window's own: its two steps of the host loop and its message box.
    s.pump_events = sdl_pump_events;
    s.present = sdl_present;
    s.fatal_error = sdl_fatal;
    s.key_for_char = sdl_key_for_char;
#if VELMORA_SDL_SOUND
    s.sound_play = sdl_sound_play;
    s.sound_stop = sdl_sound_stop;
#else
    table.absent.push_back({"sound_play", "built without SDL's audio: the game plays silent"});
    table.absent.push_back({"sound_stop", "built without SDL's audio: nothing plays to stop"});
#endif
    host_give_desktop_files(s);
    s.clipboard_set = sdl_clipboard_set;
    s.clipboard_get = sdl_clipboard_get;
    return table;
}

static bool sdl_open_window(HostDisplay* display, std::string* why)
{
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    char message[512];
    if (!sdl_window_open(&window, message, sizeof message, engine.settings.windowed)) {
        *why = message;
        return false;
    }
    sdl_window_set_icon(&window, "assets/img/icon.px");
    std::string small = host_display_problem(window.width, window.height);
    if (!small.empty()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Velmora", small.c_str(), window.window);
    display->width = window.width;
    display->height = window.height;
    display->refresh_hz = window.refresh_hz;
    partial_presents_find();
    return true;
}

static void sdl_open_devices()
{
#if VELMORA_SDL_SOUND
    if (!sdl_sound_open()) fprintf(stderr, "velmora: no sound device: the game plays silently\n");
#endif
    SDL_ShowCursor(SDL_DISABLE);
    sdl_gamepad_open();  // without it, the keyboard alone
    sdl_name_move_keys();
}

static void sdl_close()
{
#if VELMORA_SDL_SOUND
    sdl_sound_close();
#endif
    sdl_gamepad_close();
    sdl_window_close(&window);
    SDL_Quit();
}

HostBoot sdl_boot(const char* base_path, const char* configured_data_dir)
{
    HostBoot boot;
    boot.services = sdl_services();
    boot.executable_dir = base_path ? base_path : "";
    boot.configured_data_dir = configured_data_dir ? configured_data_dir : "";
    boot.open_window = sdl_open_window;
    boot.open_devices = sdl_open_devices;
    boot.close = sdl_close;
    return boot;
}
