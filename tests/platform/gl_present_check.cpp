// Shows a known canvas through the real GL path (the SDL window and context,
// the engine's renderer and screen buffer) and reads the back buffer: every
// canvas pixel must cover its scale x scale block, row 0 at the top, with the
// clear colour in the border the quad leaves and under transparent pixels; and
// the canvas must hold the whole 256 x 144 frame.
// Run on a display of the size under test (tests/platform/xvfb_run.sh).
#include "core/platform.h"
#include "core/pool.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "graphics/view.h"
#include "graphics/screen.h"
#include "platform/sdl/sdl_window.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

constexpr uint32_t CLEAR = 0xFF306090u;

// Every canvas pixel its own colour; some fully transparent.
static uint32_t pattern(uint32_t col, uint32_t row)
{
    if ((col * 7 + row * 3) % 19 == 0) return 0;
    return 0xFF000000u | ((0x40u | (col >> 8)) << 16) | (row << 8) | (col & 0xFF);
}

static uint32_t rgb(uint32_t colour) { return colour & 0x00FFFFFFu; }

int main(int argc, char** argv)
{
    uint32_t expect_width = argc > 2 ? (uint32_t)atoi(argv[1]) : 0;
    uint32_t expect_height = argc > 2 ? (uint32_t)atoi(argv[2]) : 0;
    SdlWindow window;
    char message[512];
    if (!sdl_window_open(&window, message, sizeof message)) {
        fprintf(stderr, "gl_present_check: %s\n", message);
        return 1;
    }
    printf("display %ux%u, GL %s on %s\n", window.width, window.height, (const char*)gl.GetString(GL_VERSION),
           (const char*)gl.GetString(GL_RENDERER));
    if (expect_width && (window.width != expect_width || window.height != expect_height)) {
        fprintf(stderr, "gl_present_check: the window is %ux%u, not the display's %ux%u\n", window.width,
                window.height, expect_width, expect_height);
        return 1;
    }
    if (!shader_check(PIXEL_SHADER_BASE, message, sizeof message)) {
        fprintf(stderr, "gl_present_check: %s\n", message);
        return 1;
    }

    engine.screen_width = window.width;
    engine.screen_height = window.height;
    view_update();
    renderer_init();
    renderer.clear_colour = CLEAR;
    engine.pool = pool_new();
    screen_add();
    Canvas* canvas = renderer.current_screen->canvas;
    for (uint32_t row = 0; row < canvas->height; row++)
        for (uint32_t col = 0; col < canvas->width; col++) canvas->pixels[col + row * canvas->width] = pattern(col, row);

    renderer_clear();
    screen_draw(renderer.current_screen);
    gl.Finish();

    const uint32_t W = window.width, H = window.height;
    std::vector<uint32_t> shown((size_t)W * H);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, (GLsizei)W, (GLsizei)H, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());

    const uint32_t scale = view_scale(engine.screen_width, engine.screen_height);
    const uint32_t cw = canvas->width, ch = canvas->height;
    const uint32_t left = (W - cw * scale) / 2, top = (H - ch * scale) / 2;
    printf("scale %u, canvas %ux%u, quad at (%u, %u) size %ux%u\n", scale, cw, ch, left, top, cw * scale, ch * scale);
    uint64_t wrong = 0, border = 0, see_through = 0;
    for (uint32_t y = 0; y < H; y++) {
        for (uint32_t x = 0; x < W; x++) {
            uint32_t got = rgb(shown[(size_t)(H - 1 - y) * W + x]);  // GL rows start at the bottom
            uint32_t expected = rgb(CLEAR);
            bool inside = x >= left && x < left + cw * scale && y >= top && y < top + ch * scale;
            if (inside) {
                uint32_t texel = pattern((x - left) / scale, (y - top) / scale);
                if (texel) expected = rgb(texel); else see_through++;
            } else {
                border++;
            }
            if (got != expected && wrong++ < 10) {
                fprintf(stderr, "display pixel (%u, %u) from the top-left: expected %06X, got %06X\n", x, y, expected,
                        got);
            }
        }
    }
    printf("%llu border pixels, %llu under transparent texels, %llu wrong\n", (unsigned long long)border,
           (unsigned long long)see_through, (unsigned long long)wrong);
    // The 256 x 144 frame whole: on a display that holds it, the canvas does too.
    if (W >= VIRTUAL_WIDTH && H >= VIRTUAL_HEIGHT && (cw < VIRTUAL_WIDTH || ch < VIRTUAL_HEIGHT)) {
        fprintf(stderr, "gl_present_check: a %ux%u canvas cuts the %ux%u frame\n", cw, ch, VIRTUAL_WIDTH,
                VIRTUAL_HEIGHT);
        wrong++;
    }

    pool_free(engine.pool);
    renderer_shutdown();
    sdl_window_close(&window);
    SDL_Quit();
    return wrong == 0 ? 0 : 1;
}
