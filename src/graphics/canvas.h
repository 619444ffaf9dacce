// Canvas: the one kind of picture in memory, 32-bit colours whose bytes are
// R, G, B, A; alpha 0 is transparent and is never drawn. Loaded from .px files:
// width and height as 16-bit little-endian, then the pixels, top row first.
// The creator owns a canvas and releases it with canvas_free.
#pragma once

#include "core/types.h"

#include <cstddef>
#include <cstdint>

struct Canvas {
    uint32_t width;
    uint32_t height;
    uint32_t byte_size;    // pixel_count * 4
    uint32_t pixel_count;  // width * height
    uint32_t* pixels;      // row-major, row 0 at the top
};

constexpr uint32_t PX_HEADER_BYTES = 4;

// A zero width or height becomes 1; all pixels transparent black.
Canvas* canvas_new(Size size);
// Reads a .px file. A missing file, or one shorter than its header promises,
// gives a 1 x 1 transparent canvas and sets *loaded to false (when given).
Canvas* canvas_load(const char* path, bool* loaded = nullptr);
// The same from bytes already in memory.
Canvas* canvas_parse(const uint8_t* data, size_t size, bool* loaded = nullptr);
void canvas_free(Canvas* canvas);
void canvas_clear(Canvas* canvas);
void canvas_fill(Canvas* canvas, uint32_t colour);
// Writes only opaque-enough colours (alpha != 0) inside the canvas.
void canvas_set(Canvas* canvas, uint16_t col, uint16_t row, uint32_t colour);
// 0 outside the canvas.
uint32_t canvas_get(const Canvas* canvas, uint16_t col, uint16_t row);
// Copies rect of src to dst with its top-left at pos, clipped to dst, optionally
// mirrored, skipping transparent pixels and pixels outside src.
void canvas_blit(Canvas* dst, const Canvas* src, Rect rect, Vec2 pos, bool flip_x = false,
                 bool flip_y = false);

inline bool colour_visible(uint32_t colour) { return colour >= 0x01000000u; }
