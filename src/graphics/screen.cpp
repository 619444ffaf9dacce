// The screen buffer and the depth-tested drawing into it.
#include "graphics/screen.h"

#include "core/pool.h"
#include "graphics/renderer.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <vector>

ScreenBuffer* current_screen = nullptr;

// Bounds of the board clip window, half-open on the right and at the bottom.
constexpr double CLIP_LEFT = -55.0;
constexpr double CLIP_RIGHT = 55.0;
constexpr double CLIP_TOP = 44.0;
constexpr double CLIP_BOTTOM = -66.0;

void screen_add()
{
    ScreenBuffer* screen = (ScreenBuffer*)calloc(1, sizeof(ScreenBuffer));
    float width = view_half.x * 2.0f;
    float height = view_half.y * 2.0f;
    screen->canvas = canvas_new(size_make((uint32_t)width, (uint32_t)height));
    screen->texture = texture_create(screen->canvas);
    // Zero depth until the first draw resets it: only z >= 0 shows before then.
    screen->depth = (float*)calloc(screen->canvas->pixel_count, sizeof(float));
    current_screen = screen;
    entity_add(screen, TAG_SCREEN, nullptr, screen_draw, screen_destroy, nullptr);
}

void screen_draw(void* object)
{
    ScreenBuffer* screen = (ScreenBuffer*)object;
    Canvas* canvas = screen->canvas;
    // What is shown now is what the other entities drew during the last pass.
    texture_update(screen->texture, canvas);
    quad_draw(screen->texture, Vec2{0.0f, 0.0f}, size_make(canvas->width, canvas->height));
    canvas_clear(canvas);
    std::fill_n(screen->depth, canvas->pixel_count, -FLT_MAX);
}

void screen_destroy(void* object)
{
    ScreenBuffer* screen = (ScreenBuffer*)object;
    entity_remove(screen);
    canvas_free(screen->canvas);
    texture_delete(screen->texture);
    free(screen->depth);
    free(screen);
    if (current_screen == screen) current_screen = nullptr;
}

bool board_clip_contains(float x, float y)
{
    return (double)x >= CLIP_LEFT && (double)x < CLIP_RIGHT && (double)y > CLIP_BOTTOM &&
           (double)y <= CLIP_TOP;
}

// Truncation toward zero, and a cell index only when it falls inside 0 .. limit-1.
// Points less than a pixel outside the left or top edge truncate to 0 and are
// kept; a point too far away to convert (or not a number) is simply dropped
// rather than wrapped round into the picture.
static bool canvas_index(float v, uint32_t limit, uint32_t* out)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return false;
    int32_t t = (int32_t)v;
    if (t < 0 || (uint32_t)t >= limit) return false;
    *out = (uint32_t)t;
    return true;
}

void screen_plot(Vec3 point, uint32_t colour)
{
    ScreenBuffer* screen = current_screen;
    if (!screen) return;
    Canvas* canvas = screen->canvas;
    uint32_t col, row;
    if (!canvas_index((float)(canvas->width >> 1) + point.x, canvas->width, &col)) return;
    if (!canvas_index((float)(canvas->height >> 1) - point.y, canvas->height, &row)) return;
    uint32_t i = col + row * canvas->width;
    // Equal depth replaces: the later drawing wins ties.
    if (screen->depth[i] > point.z) return;
    if (!colour_visible(colour)) return;
    screen->depth[i] = point.z;
    canvas->pixels[i] = colour;
}

// A draw is the same as plotting every source pixel in turn, columns outer and
// rows inner, but where a pixel lands depends only on its column for x and only
// on its row for y. So each axis is worked out once per draw: which source
// columns (rows) land, and on which canvas column (row). The pixels are then
// walked a canvas row at a time.
struct AxisStep {
    uint32_t source;  // column (row) in the source picture
    uint32_t canvas;  // column (row) it lands on
};

struct Axis {
    std::vector<AxisStep> steps;
    // Every step lands one further on than the last, and reads one further on.
    bool linear = true;
    // Two steps land on the same canvas column (row): only float rounding of
    // far-off or fractional positions does that.
    bool doubled = false;

    void clear()
    {
        steps.clear();
        linear = true;
        doubled = false;
    }
    void add(uint32_t source, uint32_t canvas)
    {
        if (!steps.empty()) {
            const AxisStep& last = steps.back();
            if (canvas == last.canvas) doubled = true;
            if (canvas != last.canvas + 1 || source != last.source + 1) linear = false;
        }
        steps.push_back(AxisStep{source, canvas});
    }
};

// Kept from draw to draw so that drawing allocates nothing once warm.
static Axis columns_axis, rows_axis;

static bool clip_x(float x) { return (double)x >= CLIP_LEFT && (double)x < CLIP_RIGHT; }
static bool clip_y(float y) { return (double)y > CLIP_BOTTOM && (double)y <= CLIP_TOP; }

// Writes the source pixels that the two axes place, with the depth test of
// screen_plot. `stride` is the source picture's width.
static void draw_axes(const uint32_t* source, uint32_t stride, float z, const Axis& cols, const Axis& rows)
{
    ScreenBuffer* screen = current_screen;
    uint32_t width = screen->canvas->width;
    uint32_t* pixels = screen->canvas->pixels;
    float* depth = screen->depth;
    if (cols.steps.empty() || rows.steps.empty()) return;

    if (cols.doubled && rows.doubled) {
        // Several source pixels on one canvas pixel: which one wins depends on
        // the order, so keep the plain one, column by column.
        for (const AxisStep& c : cols.steps) {
            for (const AxisStep& r : rows.steps) {
                uint32_t colour = source[c.source + (size_t)r.source * stride];
                uint32_t i = c.canvas + r.canvas * width;
                if (!colour_visible(colour) || depth[i] > z) continue;
                depth[i] = z;
                pixels[i] = colour;
            }
        }
        return;
    }

    if (cols.linear) {
        uint32_t count = (uint32_t)cols.steps.size();
        uint32_t first_source = cols.steps.front().source;
        uint32_t first_canvas = cols.steps.front().canvas;
        for (const AxisStep& r : rows.steps) {
            const uint32_t* from = source + first_source + (size_t)r.source * stride;
            uint32_t* to = pixels + first_canvas + r.canvas * width;
            float* to_depth = depth + first_canvas + r.canvas * width;
            for (uint32_t k = 0; k < count; k++) {
                uint32_t colour = from[k];
                // Transparent pixels are the common case in sprites: test first.
                if (!colour_visible(colour) || to_depth[k] > z) continue;
                to_depth[k] = z;
                to[k] = colour;
            }
        }
        return;
    }

    for (const AxisStep& r : rows.steps) {
        const uint32_t* from = source + (size_t)r.source * stride;
        uint32_t* to = pixels + r.canvas * width;
        float* to_depth = depth + r.canvas * width;
        for (const AxisStep& c : cols.steps) {
            uint32_t colour = from[c.source];
            if (!colour_visible(colour) || to_depth[c.canvas] > z) continue;
            to_depth[c.canvas] = z;
            to[c.canvas] = colour;
        }
    }
}

static void draw_image_at(const Canvas* image, Vec3 pos, bool clip)
{
    if (!current_screen || !image || !image->pixels) return;
    const Canvas* canvas = current_screen->canvas;
    // Integer halving: an even-sized image has its extra column left of pos.x
    // and its extra row above pos.y.
    float corner_x = pos.x - (float)(image->width >> 1);
    float corner_y = pos.y + (float)(image->height >> 1);
    float centre_col = (float)(canvas->width >> 1);
    float centre_row = (float)(canvas->height >> 1);

    columns_axis.clear();
    for (uint32_t i = 0; i < image->width; i++) {
        float x = corner_x + (float)i;
        uint32_t col;
        if (clip && !clip_x(x)) continue;
        if (canvas_index(centre_col + x, canvas->width, &col)) columns_axis.add(i, col);
    }
    rows_axis.clear();
    for (uint32_t j = 0; j < image->height; j++) {
        float y = corner_y - (float)j;
        uint32_t row;
        if (clip && !clip_y(y)) continue;
        if (canvas_index(centre_row - y, canvas->height, &row)) rows_axis.add(j, row);
    }
    draw_axes(image->pixels, image->width, pos.z, columns_axis, rows_axis);
}

void draw_image(const Canvas* image, Vec3 pos) { draw_image_at(image, pos, false); }
void draw_image_clipped(const Canvas* image, Vec3 pos) { draw_image_at(image, pos, true); }

// A sheet is at most 65535 pixels on a side, and so is any cell worth drawing.
constexpr float CELL_LIMIT = 65536.0f;

// Where a cell's column (row) i is read from the sheet; false where it falls
// outside, which reads as transparent and so draws nothing.
static bool sheet_index(float i_plus_origin, uint32_t limit, uint32_t* out)
{
    uint32_t index;
    if (!canvas_index(i_plus_origin, limit, &index)) return false;
    // The sheet is read through 16-bit coordinates.
    index = (uint16_t)index;
    if (index >= limit) return false;
    *out = index;
    return true;
}

static void draw_cell_at(const Canvas* sheet, Vec3 pos, Rect cell, bool clip)
{
    if (!current_screen || !sheet || !sheet->pixels) return;
    const Canvas* canvas = current_screen->canvas;
    // A float halving, unlike draw_image: an odd-sized cell sits half a pixel
    // off, which the mapping's truncation turns into one column further left
    // and one row further up.
    float corner_x = pos.x - cell.w / 2.0f;
    float corner_y = pos.y + cell.h / 2.0f;
    float centre_col = (float)(canvas->width >> 1);
    float centre_row = (float)(canvas->height >> 1);

    columns_axis.clear();
    for (uint32_t i = 0; (float)i < cell.w && (float)i < CELL_LIMIT; i++) {
        float x = corner_x + (float)i;
        uint32_t col, sx;
        if (clip && !clip_x(x)) continue;
        if (!sheet_index((float)i + cell.x, sheet->width, &sx)) continue;
        if (canvas_index(centre_col + x, canvas->width, &col)) columns_axis.add(sx, col);
    }
    rows_axis.clear();
    for (uint32_t j = 0; (float)j < cell.h && (float)j < CELL_LIMIT; j++) {
        float y = corner_y - (float)j;
        uint32_t row, sy;
        if (clip && !clip_y(y)) continue;
        if (!sheet_index((float)j + cell.y, sheet->height, &sy)) continue;
        if (canvas_index(centre_row - y, canvas->height, &row)) rows_axis.add(sy, row);
    }
    draw_axes(sheet->pixels, sheet->width, pos.z, columns_axis, rows_axis);
}

void draw_cell(const Canvas* sheet, Vec3 pos, Rect cell) { draw_cell_at(sheet, pos, cell, false); }
void draw_cell_clipped(const Canvas* sheet, Vec3 pos, Rect cell) { draw_cell_at(sheet, pos, cell, true); }

constexpr uint32_t BLACK = 0xFF000000u;
constexpr float BLACK_DEPTH = 1.0f;

// Paints canvas columns first_col .. last_col of the rows a black column covers.
static void paint_black(uint32_t first_col, uint32_t last_col)
{
    Canvas* canvas = current_screen->canvas;
    float* depth = current_screen->depth;
    float centre_row = (float)(canvas->height >> 1);
    // From the bottom edge up to the top; the lowest plot may fall just below
    // the canvas and is dropped by the mapping.
    for (int32_t y = (int32_t)(-view_half.y); (float)y <= view_half.y; y++) {
        uint32_t row;
        if (!canvas_index(centre_row - (float)y, canvas->height, &row)) continue;
        uint32_t* to = canvas->pixels + row * canvas->width;
        float* to_depth = depth + row * canvas->width;
        for (uint32_t col = first_col; col <= last_col; col++) {
            if (to_depth[col] > BLACK_DEPTH) continue;
            to_depth[col] = BLACK_DEPTH;
            to[col] = BLACK;
        }
    }
}

void draw_black_column(float x)
{
    if (!current_screen) return;
    uint32_t col;
    if (canvas_index((float)(current_screen->canvas->width >> 1) + x, current_screen->canvas->width, &col))
        paint_black(col, col);
}

void draw_black_columns(int32_t left, int32_t right)
{
    if (!current_screen || left > right) return;
    uint32_t width = current_screen->canvas->width;
    float centre_col = (float)(width >> 1);
    // Whole world columns land on whole canvas columns one apart, so the band
    // is the run of canvas columns between its two ends that are on the canvas.
    uint32_t first = 0, last = width - 1;
    uint32_t col;
    if (canvas_index(centre_col + (float)left, width, &col)) first = col;
    else if (centre_col + (float)left >= (float)width) return;
    if (canvas_index(centre_col + (float)right, width, &col)) last = col;
    else if (centre_col + (float)right < 0.0f) return;
    paint_black(first, last);
}
