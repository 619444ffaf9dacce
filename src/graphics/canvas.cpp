// Canvas operations and the .px loader.
#include "graphics/canvas.h"

#include "core/bytes.h"
#include "core/files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

static Canvas* canvas_alloc(uint32_t width, uint32_t height)
{
    // byte_size is 32-bit: a size whose bytes it cannot count would leave the
    // pixel array smaller than width and height say. Such a canvas is one pixel.
    if ((uint64_t)width * height * 4 > UINT32_MAX) width = height = 1;
    Canvas* canvas = (Canvas*)calloc(1, sizeof(Canvas));
    canvas->width = width;
    canvas->height = height;
    canvas->pixel_count = width * height;
    canvas->byte_size = canvas->pixel_count * 4;
    if (canvas->pixel_count > 0) canvas->pixels = (uint32_t*)calloc(canvas->pixel_count, 4);
    return canvas;
}

Canvas* canvas_new(Size size)
{
    uint32_t width = size_width(size);
    uint32_t height = size_height(size);
    return canvas_alloc(width ? width : 1, height ? height : 1);
}

Canvas* canvas_parse(const uint8_t* data, size_t size, bool* loaded)
{
    if (loaded) *loaded = false;
    if (!data || size < PX_HEADER_BYTES) return canvas_new(size_make(1, 1));
    uint32_t width = read_u16(data);
    uint32_t height = read_u16(data + 2);
    // At most 65535 x 65535 x 4 bytes: compare in 64 bits, before allocating.
    uint64_t needed = (uint64_t)width * height * 4;
    if (size - PX_HEADER_BYTES < needed) return canvas_new(size_make(1, 1));

    // A header with a zero side gives a canvas with no pixels, as the format says.
    Canvas* canvas = canvas_alloc(width, height);
    if (canvas->byte_size > 0) memcpy(canvas->pixels, data + PX_HEADER_BYTES, canvas->byte_size);
    if (loaded) *loaded = true;
    return canvas;
}

Canvas* canvas_load(const char* path, bool* loaded)
{
    FileBlob* blob = file_read_blob(path);
    Canvas* canvas = canvas_parse(blob->data, (size_t)blob->size, loaded);
    blob_free(blob);
    return canvas;
}

// A file that holds every pixel its header promises, and the header's size.
static bool whole_px(FileReader* file, uint32_t* width, uint32_t* height)
{
    uint8_t header[PX_HEADER_BYTES];
    if (!file_reader_read(file, 0, header, sizeof header)) return false;
    *width = read_u16(header);
    *height = read_u16(header + 2);
    uint64_t needed = (uint64_t)*width * *height * 4;
    return (uint64_t)file_reader_size(file) - PX_HEADER_BYTES >= needed;
}

CanvasStream* canvas_stream_open(const char* path)
{
    FileReader* file = file_reader_open(path);
    if (!file) return nullptr;
    uint32_t width, height;
    if (!whole_px(file, &width, &height)) {
        file_reader_close(file);
        return nullptr;
    }
    return new CanvasStream{canvas_alloc(width, height), file};
}

bool canvas_stream_read(CanvasStream* stream, uint32_t col, uint32_t cols, uint32_t row, uint32_t rows)
{
    if (!stream || !stream->file) return false;
    Canvas* canvas = stream->canvas;
    if (col >= canvas->width || row >= canvas->height) return true;
    cols = std::min(cols, canvas->width - col);
    rows = std::min(rows, canvas->height - row);
    // Whole rows lie one after another in the file: one read for all of them.
    if (col == 0 && cols == canvas->width) {
        size_t start = (size_t)row * canvas->width;
        return file_reader_read(stream->file, PX_HEADER_BYTES + (int64_t)start * 4, canvas->pixels + start,
                                (size_t)rows * canvas->width * 4);
    }
    for (uint32_t r = row; r < row + rows; r++) {
        size_t start = (size_t)r * canvas->width + col;
        if (!file_reader_read(stream->file, PX_HEADER_BYTES + (int64_t)start * 4, canvas->pixels + start,
                              (size_t)cols * 4))
            return false;
    }
    return true;
}

void canvas_stream_close(CanvasStream* stream)
{
    if (!stream) return;
    file_reader_close(stream->file);
    delete stream;
}

bool canvas_check(const char* path)
{
    FileReader* file = file_reader_open(path);
    if (!file) return false;
    uint32_t width, height;
    bool whole = whole_px(file, &width, &height) && width > 0 && height > 0;
    file_reader_close(file);
    return whole;
}

void canvas_free(Canvas* canvas)
{
    if (!canvas) return;
    free(canvas->pixels);
    free(canvas);
}

void canvas_clear(Canvas* canvas)
{
    if (canvas && canvas->pixels) memset(canvas->pixels, 0, canvas->byte_size);
}

void canvas_fill(Canvas* canvas, uint32_t colour)
{
    if (!canvas || !canvas->pixels) return;
    // Row 0 pixel by pixel, then every other row a copy of it. The counters are
    // 16-bit, so this serves canvases up to 16383 wide and 65535 high.
    for (uint16_t i = 0; i < canvas->width; i++) canvas->pixels[i] = colour;
    uint16_t row_bytes = (uint16_t)(canvas->width * 4);
    uint8_t* bytes = (uint8_t*)canvas->pixels;
    for (uint16_t j = 1; j < canvas->height; j++) memcpy(bytes + (size_t)j * row_bytes, bytes, row_bytes);
}

void canvas_set(Canvas* canvas, uint16_t col, uint16_t row, uint32_t colour)
{
    if (!canvas || !colour_visible(colour)) return;
    if (col >= canvas->width || row >= canvas->height) return;
    canvas->pixels[col + row * canvas->width] = colour;
}

uint32_t canvas_get(const Canvas* canvas, uint16_t col, uint16_t row)
{
    if (!canvas || col >= canvas->width || row >= canvas->height) return 0;
    return canvas->pixels[col + row * canvas->width];
}

void canvas_blit(Canvas* dst, const Canvas* src, Rect rect, Vec2 pos, bool flip_x, bool flip_y)
{
    if (!dst || !src || !dst->pixels || !src->pixels) return;
    if (pos.x > (float)dst->width || pos.y > (float)dst->height) return;
    if (pos.x + rect.w < 0 || pos.y + rect.h < 0) return;

    float sx = rect.x, sy = rect.y;
    int32_t dx = (int32_t)pos.x, dy = (int32_t)pos.y;
    int32_t cw = (int32_t)rect.w, ch = (int32_t)rect.h;

    if (dx < 0) {
        cw += dx;
        sx = flip_x ? sx + (float)dx : sx - (float)dx;
        dx = 0;
    }
    if (dy < 0) {
        ch += dy;
        if (!flip_y) sy -= (float)dy;
        dy = 0;
    }
    if (dx + cw > (int32_t)dst->width) cw = (int32_t)dst->width - dx;
    if (dy + ch > (int32_t)dst->height) {
        ch = (int32_t)dst->height - dy;
        if (flip_y) sy += rect.h - (float)ch;
    }
    if (cw <= 0 || ch <= 0) return;

    // Every destination pixel is written at most once, so the copy may go a row
    // at a time; each source index is still worked out in single precision as
    // (row * width) + column.
    float src_width = (float)src->width;
    for (uint32_t j = 0; j < (uint32_t)ch; j++) {
        float row = (float)j + sy;
        if (row < 0 || (uint32_t)row >= src->height) continue;
        float row_start = row * src_width;
        uint32_t r = flip_y ? (uint32_t)(dy + ch - 1) - j : (uint32_t)dy + j;
        uint32_t* to = dst->pixels + r * dst->width + (uint32_t)dx;
        for (uint32_t i = 0; i < (uint32_t)cw; i++) {
            float c = flip_x ? ((sx + rect.w) - 1) - (float)i : sx + (float)i;
            // A rectangle reaching outside src reads there as transparent.
            if (c < 0 || (uint32_t)c >= src->width) continue;
            uint32_t s = (uint32_t)(row_start + c);
            if (s >= src->pixel_count) continue;
            uint32_t colour = src->pixels[s];
            if (!colour_visible(colour)) continue;
            to[i] = colour;
        }
    }
}
