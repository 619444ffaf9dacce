// Where the virtual screen goes on a display: the whole pixel scale and the
// display pixels its quad covers. Pure arithmetic on sizes, shared by every host
// (full screen, a window, a browser canvas) so all of them show the same
// pixel-exact picture.
#pragma once

#include <cstdint>

// The whole pixel scale on a display of width x height pixels: the largest at
// which the 256 x 144 frame fits both the width and the height, at least 1 (a
// display too small still shows the frame one to one, cropped) and at most 255.
// The one rule every host shows the picture by; a host that sizes its own
// drawing surface (a window) picks its size with it.
uint32_t view_scale(uint32_t width, uint32_t height);

// The virtual screen on a display of width x height pixels.
struct ViewPlacement {
    uint32_t scale;                         // view_scale of the display
    uint32_t canvas_width, canvas_height;   // trunc(display / scale)
    int32_t quad_x, quad_y;                 // top-left display pixel of the quad
    uint32_t quad_width, quad_height;       // canvas size times scale
};
// The quad is centred on whole display pixels, any odd pixel left over going
// to the right and bottom.
ViewPlacement view_place(uint32_t width, uint32_t height);

// The display pixels a rectangle of canvas pixels covers at a scale, centred at
// a world position (origin at the display centre, y up), snapped to whole
// display pixels the same way as the full quad.
struct PixelRect {
    int32_t x, y;  // top-left display pixel
    uint32_t width, height;
};
PixelRect view_pixel_rect(uint32_t display_width, uint32_t display_height, uint32_t scale, float centre_x,
                          float centre_y, uint32_t width, uint32_t height);

// The window for a windowed mode: the client size at the largest whole scale
// that fits the room the desktop leaves for it (its work area less the frame
// the window manager adds), at least scale 1.
struct WindowSize {
    uint32_t scale, width, height;
};
WindowSize view_window_size(uint32_t room_width, uint32_t room_height);

// A display that changed size during a lifetime (a switch between full screen
// and a window): the view follows it and the live screen buffer is remade at
// the new canvas size, so the next picture is whole and pixel-exact.
void view_resize(uint32_t width, uint32_t height);
