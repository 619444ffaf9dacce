// The virtual screen's placement on a display.
#include "graphics/view.h"

#include "core/platform.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"

#include <cmath>

uint32_t view_scale(uint32_t width, uint32_t height)
{
    uint32_t across = width / VIRTUAL_WIDTH, down = height / VIRTUAL_HEIGHT;
    uint32_t scale = across < down ? across : down;
    // A huge display stops at the largest scale a byte holds.
    return scale < 1 ? 1 : scale > 255 ? 255 : scale;
}

ViewPlacement view_place(uint32_t width, uint32_t height)
{
    ViewPlacement view = {};
    uint32_t scale = view_scale(width, height);
    view.scale = scale;
    view.canvas_width = width / scale;
    view.canvas_height = height / scale;
    PixelRect quad = view_pixel_rect(width, height, scale, 0.0f, 0.0f, view.canvas_width, view.canvas_height);
    view.quad_x = quad.x;
    view.quad_y = quad.y;
    view.quad_width = quad.width;
    view.quad_height = quad.height;
    return view;
}

// Half of n rounded toward minus infinity, for leftovers of either sign.
static int64_t half_down(int64_t n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

PixelRect view_pixel_rect(uint32_t display_width, uint32_t display_height, uint32_t scale, float centre_x,
                          float centre_y, uint32_t width, uint32_t height)
{
    PixelRect rect = {};
    rect.width = width * scale;
    rect.height = height * scale;
    // Half the leftover, rounded down, then the centre's offset in whole
    // display pixels: the quad's edges fall on pixel boundaries, so nearest
    // sampling gives every canvas pixel exactly scale x scale display pixels.
    int64_t left = half_down((int64_t)display_width - (int64_t)rect.width);
    int64_t top = half_down((int64_t)display_height - (int64_t)rect.height);
    left += (int64_t)llroundf(centre_x * (float)scale);
    top -= (int64_t)llroundf(centre_y * (float)scale);
    rect.x = (int32_t)left;
    rect.y = (int32_t)top;
    return rect;
}

WindowSize view_window_size(uint32_t room_width, uint32_t room_height)
{
    uint32_t scale = view_scale(room_width, room_height);
    return WindowSize{scale, VIRTUAL_WIDTH * scale, VIRTUAL_HEIGHT * scale};
}

void view_resize(uint32_t width, uint32_t height)
{
    engine.screen_width = width;
    engine.screen_height = height;
    view_update();
    screen_fit_view();
}
