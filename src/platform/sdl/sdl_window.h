// The SDL window and its OpenGL 2.0 context: a borderless window covering the
// primary display, titled "Velmora", double-buffered, swapping on the vertical
// sync where the driver allows it. Used by the Linux host and by the tests that
// show pictures through the real GL path.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct SdlWindow {
    SDL_Window* window;
    SDL_GLContext context;
    uint32_t width, height;  // drawable size in pixels
    int refresh_hz;          // as the display reports it; 0 when unknown
    bool windowed;           // a window rather than full screen
};

// Starts SDL's video, opens the window and its context, makes it current, sets
// swap interval 1, fills the GL table and sets the viewport. Full screen, or
// with windowed a window at the largest whole scale that fits the desktop (see
// sdl_window_set_windowed). On failure says why in message and returns false,
// with everything it opened closed again.
bool sdl_window_open(SdlWindow* out, char* message, size_t message_size, bool windowed = false);
void sdl_window_close(SdlWindow* window);
// Gives the window the picture at path (a .px file) as its icon, the one task
// bars and window switchers show. Without the file the window keeps none.
void sdl_window_set_icon(SdlWindow* window, const char* path);

// Switches between full screen and a window of the largest whole scale of the
// 256 x 144 frame that fits the desktop's usable area with room for the frame
// the window manager puts round it, centred. Updates width and height to the
// new drawable size and the GL viewport to match.
void sdl_window_set_windowed(SdlWindow* window, bool windowed);
// Reads the drawable size again (after the window changed size) into width
// and height and the viewport; true when it changed.
bool sdl_window_measure(SdlWindow* window);
