// The SDL window and its OpenGL 2.0 context: a borderless window covering the
// primary display, titled "Velmora", double-buffered, swapping on the vertical
// sync where the driver allows it; and the keyboard as Windows virtual-key
// codes, the codes the game's key rules are written in. Used by the Linux host
// and by the tests that show pictures through the real GL path.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct SdlWindow {
    SDL_Window* window;
    SDL_GLContext context;
    uint32_t width, height;  // drawable size in pixels
    int refresh_hz;          // as the display reports it; 0 when unknown
};

// Starts SDL's video, opens the window and its context, makes it current, sets
// swap interval 1, fills the GL table and sets the viewport. On failure says
// why in message and returns false, with everything it opened closed again.
bool sdl_window_open(SdlWindow* out, char* message, size_t message_size);
void sdl_window_close(SdlWindow* window);
// Gives the window the picture at path (a .px file) as its icon, the one task
// bars and window switchers show. Without the file the window keeps none.
void sdl_window_set_icon(SdlWindow* window, const char* path);

// The virtual-key code of an SDL key, 0 for a key the game has no code for.
uint8_t sdl_virtual_key(SDL_Keycode key);
// The virtual-key code of the key that types c in the current layout, 255 when
// no key does.
uint8_t sdl_key_for_char(char c);
