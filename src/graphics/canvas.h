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

struct FileReader;
// A .px picture read in pieces: the header and the file's size at once, into a
// canvas of the full size (all transparent until read), then any rectangle of
// pixels when asked. For a picture sequence too large to read in one go.
struct CanvasStream {
    Canvas* canvas;  // belongs to the stream's opener, also after the close
    FileReader* file;
};
// Null when the file is missing or shorter than its header says; a header
// with a zero side gives a canvas with no pixels, as canvas_load does.
CanvasStream* canvas_stream_open(const char* path);
// Reads columns col .. col + cols - 1 of rows row .. row + rows - 1 (clipped
// to the canvas) from the file into the canvas. False when a read fails.
bool canvas_stream_read(CanvasStream* stream, uint32_t col, uint32_t cols, uint32_t row, uint32_t rows);
// Releases the file; the canvas stays with the caller.
void canvas_stream_close(CanvasStream* stream);
// Whether the file is a whole .px picture with no zero side, from its header
// and size alone: what canvas_load would read in full.
bool canvas_check(const char* path);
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
