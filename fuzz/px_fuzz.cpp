// Fuzzes the .px loader: any bytes give a canvas that can be drawn from and
// into without reading or writing outside it.
#include "graphics/canvas.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool loaded = false;
    Canvas* canvas = canvas_parse(data, size, &loaded);
    if (!loaded && (canvas->width != 1 || canvas->height != 1)) abort();
    if (loaded && (size_t)canvas->byte_size > size - PX_HEADER_BYTES) abort();

    // Draw the picture, mirrored and partly outside, into a small target and
    // back: the blit must stay inside both canvases.
    Canvas* target = canvas_new(size_make(17, 9));
    float w = (float)canvas->width, h = (float)canvas->height;
    canvas_blit(target, canvas, Rect{-2, -1, w + 4, h + 3}, Vec2{-3, 2}, true, false);
    canvas_blit(target, canvas, Rect{1, 1, w, h}, Vec2{5, -4}, false, true);
    canvas_blit(canvas, target, Rect{0, 0, 17, 9}, Vec2{-1, -1});
    (void)canvas_get(canvas, (uint16_t)(canvas->width - 1), 0);
    canvas_free(target);
    canvas_free(canvas);
    return 0;
}
