// The SDL window and its GL context.
#include "platform/sdl/sdl_window.h"

#include "graphics/canvas.h"
#include "graphics/gl.h"
#include "graphics/view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#if VELMORA_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

static void* sdl_lookup(const char* name) { return SDL_GL_GetProcAddress(name); }

static int gl_major_version()
{
    const char* version = (const char*)gl.GetString(GL_VERSION);
    // "2.1 Mesa ...", "4.5 (Compatibility Profile) Mesa ...": the major number leads.
    return version ? atoi(version) : 0;
}

// Xlib's own handler prints "X Error of failed request" and exits the
// process. While the window and its context are made, the first error is
// kept instead and reported as the game's own message.
#if VELMORA_X11
static XErrorEvent x_error;
static bool x_error_seen = false;

static int keep_x_error(Display*, XErrorEvent* event)
{
    if (!x_error_seen) x_error = *event;
    x_error_seen = true;
    return 0;
}

struct XErrorGuard {
    int (*previous)(Display*, XErrorEvent*);
    XErrorGuard()
    {
        x_error_seen = false;
        previous = XSetErrorHandler(keep_x_error);
    }
    ~XErrorGuard() { XSetErrorHandler(previous); }
};

// Waits for the server's answer to everything sent so far; true when one of
// them failed, with the message written.
static bool x_failed(SDL_Window* window, const char* step, char* message, size_t message_size)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
    if (!x_error_seen) return false;
    char text[160] = "";
    XGetErrorText(x_error.display, x_error.error_code, text, sizeof text);
    // SDL makes a first context while it opens a GL window: a refusal of the
    // GLX extension's requests is about the context, whichever step it came in.
    int glx = 0, event = 0, error = 0;
    bool from_glx = XQueryExtension(x_error.display, "GLX", &glx, &event, &error) && x_error.request_code == glx;
    if (from_glx) step = "no OpenGL 2.0 context";
    snprintf(message, message_size, "%s: the X server refused %s (%s, request %d.%d)", step,
             from_glx ? "to make one" : "it", text, (int)x_error.request_code, (int)x_error.minor_code);
    return true;
}
#else
struct XErrorGuard {};
static bool x_failed(SDL_Window*, const char*, char*, size_t) { return false; }
#endif

bool sdl_window_open(SdlWindow* out, char* message, size_t message_size, bool windowed)
{
    *out = SdlWindow{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        snprintf(message, message_size, "cannot open a window: no display (%s)", SDL_GetError());
        return false;
    }
    // With no display SDL falls back to drawing off screen, where nobody would
    // see the game or reach it with a key; that counts as no display, unless
    // asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(wanted && SDL_strcasecmp(wanted, driver) == 0)) {
        snprintf(message, message_size, "cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_Rect bounds;
    SDL_DisplayMode mode;
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        snprintf(message, message_size, "cannot open a window: no display mode (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    out->refresh_hz = mode.refresh_rate;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    // Desktop full screen is SDL's borderless window the size of the display:
    // no mode change, and window managers keep it above their panels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP |
                   SDL_WINDOW_ALLOW_HIGHDPI;
    XErrorGuard guard;
    out->window = SDL_CreateWindow("Velmora", bounds.x, bounds.y, bounds.w, bounds.h, flags);
    if (!out->window) {
        snprintf(message, message_size, "cannot open the window (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (x_failed(out->window, "cannot open the window", message, message_size)) {
        sdl_window_close(out);
        return false;
    }
    out->context = SDL_GL_CreateContext(out->window);
    if (x_failed(out->window, "no OpenGL 2.0 context", message, message_size)) {
        sdl_window_close(out);
        return false;
    }
    if (!out->context) {
        snprintf(message, message_size, "no OpenGL 2.0 context (%s)", SDL_GetError());
        sdl_window_close(out);
        return false;
    }
    // Only once the context is current does the swap interval belong to it.
    if (SDL_GL_MakeCurrent(out->window, out->context) != 0) {
        snprintf(message, message_size, "cannot make the OpenGL context current (%s)", SDL_GetError());
        sdl_window_close(out);
        return false;
    }
    if (x_failed(out->window, "cannot make the OpenGL context current", message, message_size)) {
        sdl_window_close(out);
        return false;
    }
    SDL_GL_SetSwapInterval(1);

    const char* missing = gl_load(sdl_lookup);
    if (missing) {
        snprintf(message, message_size, "the OpenGL driver has no %s", missing);
        sdl_window_close(out);
        return false;
    }
    int major = gl_major_version();
    if (major < 2) {
        snprintf(message, message_size, "no OpenGL 2.0 context (the driver offers OpenGL %s)",
                 (const char*)gl.GetString(GL_VERSION));
        sdl_window_close(out);
        return false;
    }

    SDL_PumpEvents();
    out->width = (uint32_t)bounds.w;
    out->height = (uint32_t)bounds.h;
    sdl_window_measure(out);
    if (windowed) sdl_window_set_windowed(out, true);
    return true;
}

bool sdl_window_measure(SdlWindow* window)
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window->window, &width, &height);
    if (width <= 0 || height <= 0) return false;
    bool changed = (uint32_t)width != window->width || (uint32_t)height != window->height;
    window->width = (uint32_t)width;
    window->height = (uint32_t)height;
    gl.Viewport(0, 0, width, height);
    return changed;
}

// Room for the window manager's frame where it does not say how much it takes
// until the window is shown with one: a title bar and thin edges.
constexpr int FRAME_ALLOWANCE_WIDTH = 16;
constexpr int FRAME_ALLOWANCE_HEIGHT = 48;

void sdl_window_set_windowed(SdlWindow* window, bool windowed)
{
    SDL_Window* w = window->window;
    int display = SDL_GetWindowDisplayIndex(w);
    if (display < 0) display = 0;
    if (!windowed) {
        // Back over the whole display first: where no window manager takes the
        // full-screen request, the window is still the display's size.
        SDL_Rect bounds;
        SDL_SetWindowBordered(w, SDL_FALSE);
        if (SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(w, bounds.x, bounds.y);
            SDL_SetWindowSize(w, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0)
            usable = SDL_Rect{0, 0, (int)window->width, (int)window->height};
        int top = 0, left = 0, bottom = 0, right = 0;
        int frame_w = FRAME_ALLOWANCE_WIDTH, frame_h = FRAME_ALLOWANCE_HEIGHT;
        if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0 && top + bottom > 0) {
            frame_w = left + right;
            frame_h = top + bottom;
        }
        // The drawable may have more pixels than the window has points (a
        // high-DPI display): the scale is chosen in drawable pixels.
        int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
        SDL_GetWindowSize(w, &points_w, &points_h);
        SDL_GL_GetDrawableSize(w, &pixels_w, &pixels_h);
        double density = points_w > 0 && pixels_w > 0 ? (double)pixels_w / points_w : 1.0;
        uint32_t room_w = (uint32_t)std::max(1.0, (usable.w - frame_w) * density);
        uint32_t room_h = (uint32_t)std::max(1.0, (usable.h - frame_h) * density);
        WindowSize size = view_window_size(room_w, room_h);
        int width = (int)((double)size.width / density + 0.5), height = (int)((double)size.height / density + 0.5);
        SDL_SetWindowSize(w, width, height);
        SDL_SetWindowPosition(w, usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2);
    }
    window->windowed = windowed;
    SDL_PumpEvents();
    sdl_window_measure(window);
}

void sdl_window_close(SdlWindow* window)
{
    gl_bind_null();
    if (window->context) SDL_GL_DeleteContext(window->context);
    if (window->window) SDL_DestroyWindow(window->window);
    window->context = nullptr;
    window->window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void sdl_window_set_icon(SdlWindow* window, const char* path)
{
    bool loaded = false;
    Canvas* picture = canvas_load(path, &loaded);
    // Canvas colours are R, G, B, A bytes in memory: SDL's RGBA32 on any byte order.
    SDL_Surface* surface = loaded ? SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels, (int)picture->width,
                                                                        (int)picture->height, 32,
                                                                        (int)picture->width * 4,
                                                                        SDL_PIXELFORMAT_RGBA32)
                                  : nullptr;
    if (surface) {
        SDL_SetWindowIcon(window->window, surface);
        SDL_FreeSurface(surface);
    }
    canvas_free(picture);
}
