// The screen buffer and the depth-tested drawing into it.
#include "graphics/screen.h"

#include "core/platform.h"
#include "core/pool.h"
#include "graphics/renderer.h"
#include "graphics/view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>


// What the display shows since the last frame that drew on it, so a frame that
// would show the same again can leave it alone.
struct ShownPicture {
    bool known = false;
    bool has_canvas = false;
    uint32_t width = 0, height = 0;
    uint32_t clear = 0;
    uint32_t display_width = 0, display_height = 0;
    Vec2 half = {0.0f, 0.0f};
    std::vector<uint32_t> pixels;
};
static ShownPicture shown;
// The coming screen_draw shows nothing new: it only clears the canvas.
static bool show_same = false;

void screen_show_forget()
{
    shown.known = false;
    renderer.present_whole = true;
    game_picture_lost();
    show_same = false;
}

// The display pixels a new picture of the same kind as the shown one (the
// same canvas, display and clear) changes: the box round the canvas pixels
// that differ from the shown picture's, at the screen quad's place and scale.
static void present_region_find(const ShownPicture& before, const Canvas* canvas)
{
    uint32_t left = canvas->width, right = 0, top = canvas->height, bottom = 0;
    for (uint32_t y = 0; y < canvas->height; y++) {
        const uint32_t* now = canvas->pixels + (size_t)y * canvas->width;
        const uint32_t* was = before.pixels.data() + (size_t)y * canvas->width;
        if (memcmp(now, was, (size_t)canvas->width * 4) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        for (uint32_t x = 0; x < canvas->width; x++)
            if (now[x] != was[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    if (top > bottom) return;
    uint32_t scale = view_scale(engine.screen_width, engine.screen_height);
    PixelRect quad = view_pixel_rect(engine.screen_width, engine.screen_height, scale, 0.0f, 0.0f, canvas->width,
                                     canvas->height);
    renderer.present_x = quad.x + (int32_t)(left * scale);
    renderer.present_y = quad.y + (int32_t)(top * scale);
    renderer.present_width = (right - left + 1) * scale;
    renderer.present_height = (bottom - top + 1) * scale;
    renderer.present_whole = false;
}

bool screen_frame_changes()
{
    const Canvas* canvas = renderer.current_screen ? renderer.current_screen->canvas : nullptr;
    // The same kind of picture: only its pixels may differ.
    bool same_kind = shown.known && shown.has_canvas == (canvas != nullptr) && shown.clear == renderer.clear_colour &&
                     shown.display_width == engine.screen_width && shown.display_height == engine.screen_height &&
                     shown.half.x == renderer.view_half.x && shown.half.y == renderer.view_half.y &&
                     (!canvas || (shown.width == canvas->width && shown.height == canvas->height));
    bool same = same_kind && (!canvas || memcmp(shown.pixels.data(), canvas->pixels, canvas->byte_size) == 0);
    show_same = same;
    if (same) return false;
    renderer.present_whole = true;
    if (renderer.partial_presents && same_kind && canvas && engine.screen_width != 0) present_region_find(shown, canvas);
    shown.known = true;
    shown.has_canvas = canvas != nullptr;
    shown.clear = renderer.clear_colour;
    shown.display_width = engine.screen_width;
    shown.display_height = engine.screen_height;
    shown.half = renderer.view_half;
    if (canvas) {
        shown.width = canvas->width;
        shown.height = canvas->height;
        shown.pixels.assign(canvas->pixels, canvas->pixels + canvas->pixel_count);
    }
    return true;
}


// The canvas at the view's size, its texture, and a zero depth per pixel.
static void screen_buffers_make(ScreenBuffer* screen)
{
    float width = renderer.view_half.x * 2.0f;
    float height = renderer.view_half.y * 2.0f;
    screen->canvas = canvas_new(size_make((uint32_t)width, (uint32_t)height));
    screen->texture = texture_create(screen->canvas);
    screen->depth = (float*)calloc(screen->canvas->pixel_count, sizeof(float));
}

static void screen_buffers_free(ScreenBuffer* screen)
{
    canvas_free(screen->canvas);
    texture_delete(screen->texture);
    free(screen->depth);
}

void screen_add()
{
    ScreenBuffer* screen = (ScreenBuffer*)calloc(1, sizeof(ScreenBuffer));
    // Zero depth until the first draw resets it: only z >= 0 shows before then.
    screen_buffers_make(screen);
    renderer.current_screen = screen;
    entity_add(screen, TAG_SCREEN, nullptr, screen_draw, screen_destroy);
}

void screen_draw(void* object)
{
    ScreenBuffer* screen = (ScreenBuffer*)object;
    Canvas* canvas = screen->canvas;
    // What is shown now is what the other entities drew during the last pass,
    // unless the display shows that picture already.
    if (!show_same || screen != renderer.current_screen) {
        texture_update(screen->texture, canvas);
        quad_draw(screen->texture, Vec2{0.0f, 0.0f}, size_make(canvas->width, canvas->height));
    }
    show_same = false;
    canvas_clear(canvas);
    std::fill_n(screen->depth, canvas->pixel_count, -FLT_MAX);
}

void screen_destroy(void* object)
{
    ScreenBuffer* screen = (ScreenBuffer*)object;
    entity_remove(screen);
    screen_buffers_free(screen);
    free(screen);
    if (renderer.current_screen == screen) renderer.current_screen = nullptr;
}

void screen_fit_view()
{
    ScreenBuffer* screen = renderer.current_screen;
    if (!screen) return;
    uint32_t canvas_width = (uint32_t)(renderer.view_half.x * 2.0f), canvas_height = (uint32_t)(renderer.view_half.y * 2.0f);
    if (screen->canvas && screen->canvas->width == canvas_width && screen->canvas->height == canvas_height)
        return;
    // The picture being drawn is dropped: one frame shows the clear colour, the
    // next the whole scene at the new size.
    screen_buffers_free(screen);
    screen_buffers_make(screen);
    std::fill_n(screen->depth, screen->canvas->pixel_count, -FLT_MAX);
}

static bool clip_x(const ClipWindow& clip, float x) { return (double)x >= clip.left && (double)x < clip.right; }
static bool clip_y(const ClipWindow& clip, float y) { return (double)y > clip.bottom && (double)y <= clip.top; }

bool clip_contains(const ClipWindow& clip, float x, float y) { return clip_x(clip, x) && clip_y(clip, y); }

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

// One pixel under the depth test. Equal depth replaces: the later drawing wins
// ties.
static void plot_at(uint32_t* pixel, float* depth, uint32_t colour, float z)
{
    if (*depth > z || !colour_visible(colour)) return;
    *depth = z;
    *pixel = colour;
}

// The same without a branch: where the pixel is not drawn it gets back what it
// held.
static void merge_at(uint32_t* pixel, float* depth, uint32_t colour, float z)
{
    uint32_t z_bits, held_bits;
    memcpy(&z_bits, &z, 4);
    float held = *depth;
    memcpy(&held_bits, &held, 4);
    // All ones where the pixel is drawn: visible, and not behind what is there.
    uint32_t drawn = (0u - (uint32_t)(colour >= 0x01000000u)) & (0u - (uint32_t)!(held > z));
    *pixel = (colour & drawn) | (*pixel & ~drawn);
    uint32_t depth_bits = (z_bits & drawn) | (held_bits & ~drawn);
    memcpy(depth, &depth_bits, 4);
}

void screen_plot(Vec3 point, uint32_t colour)
{
    ScreenBuffer* screen = renderer.current_screen;
    if (!screen) return;
    Canvas* canvas = screen->canvas;
    uint32_t col, row;
    if (!canvas_index((float)(canvas->width >> 1) + point.x, canvas->width, &col)) return;
    if (!canvas_index((float)(canvas->height >> 1) - point.y, canvas->height, &row)) return;
    uint32_t i = col + row * canvas->width;
    plot_at(&canvas->pixels[i], &screen->depth[i], colour, point.z);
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
    // Every step lands one further on than the last and reads one further on:
    // then first and count say it all, and steps is not kept.
    bool linear = true;
    // Two steps land on the same canvas column (row). Float rounding does that,
    // and so does the truncation of a half-pixel offset at the left or top edge
    // (-0.5 and 0.5 both land in column 0).
    bool doubled = false;
    AxisStep first = {0, 0};
    uint32_t count = 0;
    std::vector<AxisStep> steps;

    void clear()
    {
        linear = true;
        doubled = false;
        count = 0;
        steps.clear();
    }
    void add(uint32_t source, uint32_t canvas)
    {
        if (count > 0) {
            AxisStep last = linear ? AxisStep{first.source + count - 1, first.canvas + count - 1} : steps.back();
            if (canvas == last.canvas) doubled = true;
            if (linear && (canvas != last.canvas + 1 || source != last.source + 1)) {
                linear = false;
                for (uint32_t k = 0; k < count; k++) steps.push_back(AxisStep{first.source + k, first.canvas + k});
            }
        } else {
            first = AxisStep{source, canvas};
        }
        if (!linear) steps.push_back(AxisStep{source, canvas});
        count++;
    }
    AxisStep at(uint32_t k) const { return linear ? AxisStep{first.source + k, first.canvas + k} : steps[k]; }
};

// Kept from draw to draw so that drawing allocates nothing once warm.
static Axis columns_axis, rows_axis;

// Where a cell's column (row) is read from the sheet; false where it falls
// outside, which reads as transparent and so draws nothing.
static bool sheet_index(float v, uint32_t limit, uint32_t* out)
{
    uint32_t index;
    if (!canvas_index(v, limit, &index)) return false;
    // The sheet is read through 16-bit coordinates.
    index = (uint16_t)index;
    if (index >= limit) return false;
    *out = index;
    return true;
}

// Whole positions this close to zero stay whole through every float sum the
// placing does, so such an axis can be placed by integer bounds alone.
constexpr float WHOLE_LIMIT = 4194304.0f;  // 2^22

static bool small_whole(float v) { return v > -WHOLE_LIMIT && v < WHOLE_LIMIT && v == (float)(int32_t)v; }

// One axis of a draw: step k is at world coordinate corner + k (x, rising) or
// corner - k (y), reads source index origin + k (a cell) or k (an image), and
// lands on canvas index centre + (corner + k), or centre - (corner - k).
struct AxisPlan {
    float corner;
    float origin;
    uint32_t steps;         // source columns (rows) before any clipping
    uint32_t source_limit;  // the source picture's width (height)
    bool sheet;             // read through the cell rectangle's origin
    bool rising;            // x: the world coordinate grows with k
    const ClipWindow* clip;  // inside this window only; null for no clipping
};

// The axis when every position on it is whole and small: the run of steps
// that land is found from integer bounds, without visiting each step.
static bool place_whole(const AxisPlan& plan, uint32_t centre, uint32_t canvas_limit, Axis& axis)
{
    float origin_f = plan.sheet ? plan.origin : 0.0f;
    if (!small_whole(plan.corner) || !small_whole(origin_f) || plan.source_limit > 65536) return false;
    int64_t corner = (int64_t)plan.corner, origin = (int64_t)origin_f;
    int64_t base = plan.rising ? (int64_t)centre + corner : (int64_t)centre - corner;
    int64_t lo = std::max<int64_t>({0, -base, -origin});
    int64_t hi = std::min<int64_t>({plan.steps, (int64_t)canvas_limit - base, (int64_t)plan.source_limit - origin});
    // Integer bounds hold only for a window on whole pixels; any other takes
    // the step-by-step path.
    if (plan.clip) {
        const ClipWindow& clip = *plan.clip;
        for (double edge : {clip.left, clip.right, clip.top, clip.bottom})
            if (!small_whole((float)edge) || (double)(float)edge != edge) return false;
    }
    if (plan.clip && plan.rising) {  // left <= x < right
        lo = std::max(lo, (int64_t)plan.clip->left - corner);
        hi = std::min(hi, (int64_t)plan.clip->right - corner);
    } else if (plan.clip) {  // bottom < y <= top
        lo = std::max(lo, corner - (int64_t)plan.clip->top);
        hi = std::min(hi, corner - (int64_t)plan.clip->bottom);
    }
    axis.clear();
    if (hi > lo) {
        axis.first = AxisStep{(uint32_t)(origin + lo), (uint32_t)(base + lo)};
        axis.count = (uint32_t)(hi - lo);
    }
    return true;
}

// The axis step by step, each placed exactly as its own plot would place it.
static void place_steps(const AxisPlan& plan, uint32_t centre, uint32_t canvas_limit, Axis& axis)
{
    axis.clear();
    float centre_f = (float)centre;
    for (uint32_t k = 0; k < plan.steps; k++) {
        float world = plan.rising ? plan.corner + (float)k : plan.corner - (float)k;
        if (plan.clip && !(plan.rising ? clip_x(*plan.clip, world) : clip_y(*plan.clip, world))) continue;
        uint32_t source = k;
        if (plan.sheet && !sheet_index((float)k + plan.origin, plan.source_limit, &source)) continue;
        uint32_t landing;
        if (canvas_index(plan.rising ? centre_f + world : centre_f - world, canvas_limit, &landing))
            axis.add(source, landing);
    }
}

static void place_axis(const AxisPlan& plan, uint32_t centre, uint32_t canvas_limit, Axis& axis)
{
    if (!place_whole(plan, centre, canvas_limit, axis)) place_steps(plan, centre, canvas_limit, axis);
}

// One run of a source row onto a canvas row. Sprites are mostly transparent
// edges and holes, which branch unpredictably; so every pixel of the run is
// chosen without a branch.
static void draw_run(const uint32_t* __restrict from, uint32_t* __restrict to, float* __restrict to_depth,
                     uint32_t count, float z)
{
    for (uint32_t k = 0; k < count; k++) merge_at(&to[k], &to_depth[k], from[k], z);
}

// Writes the source pixels that the two axes place, with the depth test of
// screen_plot. `stride` is the source picture's width.
static void draw_axes(const uint32_t* source, uint32_t stride, float z, const Axis& cols, const Axis& rows)
{
    ScreenBuffer* screen = renderer.current_screen;
    uint32_t width = screen->canvas->width;
    uint32_t* pixels = screen->canvas->pixels;
    float* depth = screen->depth;
    if (cols.count == 0 || rows.count == 0) return;

    if (cols.doubled && rows.doubled) {
        // Several source pixels on one canvas pixel: which one wins depends on
        // the order, so keep the plain one, column by column.
        for (uint32_t a = 0; a < cols.count; a++) {
            AxisStep c = cols.at(a);
            for (uint32_t b = 0; b < rows.count; b++) {
                AxisStep r = rows.at(b);
                uint32_t i = c.canvas + r.canvas * width;
                plot_at(&pixels[i], &depth[i], source[c.source + (size_t)r.source * stride], z);
            }
        }
        return;
    }

    if (cols.linear && rows.linear) {
        // The usual case, a whole-pixel sprite: a rectangle onto a rectangle.
        const uint32_t* from = source + cols.first.source + (size_t)rows.first.source * stride;
        size_t start = cols.first.canvas + (size_t)rows.first.canvas * width;
        for (uint32_t b = 0; b < rows.count; b++, from += stride, start += width)
            draw_run(from, pixels + start, depth + start, cols.count, z);
        return;
    }

    for (uint32_t b = 0; b < rows.count; b++) {
        AxisStep r = rows.at(b);
        const uint32_t* from = source + (size_t)r.source * stride;
        uint32_t* to = pixels + (size_t)r.canvas * width;
        float* to_depth = depth + (size_t)r.canvas * width;
        if (cols.linear) {
            draw_run(from + cols.first.source, to + cols.first.canvas, to_depth + cols.first.canvas, cols.count, z);
            continue;
        }
        for (const AxisStep& c : cols.steps) plot_at(&to[c.canvas], &to_depth[c.canvas], from[c.source], z);
    }
}

static void draw_image_at(const Canvas* image, Vec3 pos, const ClipWindow* clip)
{
    if (!renderer.current_screen || !image || !image->pixels) return;
    const Canvas* canvas = renderer.current_screen->canvas;
    // Integer halving: an even-sized image has its extra column left of pos.x
    // and its extra row above pos.y.
    float corner_x = pos.x - (float)(image->width >> 1);
    float corner_y = pos.y + (float)(image->height >> 1);
    place_axis(AxisPlan{corner_x, 0.0f, image->width, image->width, false, true, clip}, canvas->width >> 1,
               canvas->width, columns_axis);
    place_axis(AxisPlan{corner_y, 0.0f, image->height, image->height, false, false, clip}, canvas->height >> 1,
               canvas->height, rows_axis);
    draw_axes(image->pixels, image->width, pos.z, columns_axis, rows_axis);
}

void draw_image(const Canvas* image, Vec3 pos) { draw_image_at(image, pos, nullptr); }
void draw_image_clipped(const Canvas* image, Vec3 pos, const ClipWindow& clip) { draw_image_at(image, pos, &clip); }

// A sheet is at most 65535 pixels on a side, and so is any cell worth drawing.
constexpr float CELL_LIMIT = 65536.0f;

// How many i from 0 have (float)i < size, up to the cell limit.
static uint32_t cell_steps(float size)
{
    if (!(size > 0.0f)) return 0;
    return (uint32_t)std::min(std::ceil(size), CELL_LIMIT);
}

static void draw_cell_at(const Canvas* sheet, Vec3 pos, Rect cell, const ClipWindow* clip)
{
    if (!renderer.current_screen || !sheet || !sheet->pixels) return;
    const Canvas* canvas = renderer.current_screen->canvas;
    // A float halving, unlike draw_image: an odd-sized cell sits half a pixel
    // off, which the mapping's truncation turns into one column further left
    // and one row further up.
    float corner_x = pos.x - cell.w / 2.0f;
    float corner_y = pos.y + cell.h / 2.0f;
    place_axis(AxisPlan{corner_x, cell.x, cell_steps(cell.w), sheet->width, true, true, clip}, canvas->width >> 1,
               canvas->width, columns_axis);
    place_axis(AxisPlan{corner_y, cell.y, cell_steps(cell.h), sheet->height, true, false, clip},
               canvas->height >> 1, canvas->height, rows_axis);
    draw_axes(sheet->pixels, sheet->width, pos.z, columns_axis, rows_axis);
}

void draw_cell(const Canvas* sheet, Vec3 pos, Rect cell) { draw_cell_at(sheet, pos, cell, nullptr); }
void draw_cell_clipped(const Canvas* sheet, Vec3 pos, Rect cell, const ClipWindow& clip)
{
    draw_cell_at(sheet, pos, cell, &clip);
}

constexpr uint32_t BLACK = 0xFF000000u;
constexpr float BLACK_DEPTH = 1.0f;

// Black at depth 1 over a run of a canvas row, without a branch, as draw_run.
static void paint_run(uint32_t* __restrict to, float* __restrict to_depth, uint32_t count)
{
    for (uint32_t k = 0; k < count; k++) merge_at(&to[k], &to_depth[k], BLACK, BLACK_DEPTH);
}

// Paints canvas columns first_col .. last_col of the rows a black column covers.
static void paint_black(uint32_t first_col, uint32_t last_col)
{
    Canvas* canvas = renderer.current_screen->canvas;
    float* depth = renderer.current_screen->depth;
    float centre_row = (float)(canvas->height >> 1);
    // From the bottom edge up to the top; the lowest plot may fall just below
    // the canvas and is dropped by the mapping.
    for (int32_t y = (int32_t)(-renderer.view_half.y); (float)y <= renderer.view_half.y; y++) {
        uint32_t row;
        if (!canvas_index(centre_row - (float)y, canvas->height, &row)) continue;
        size_t start = (size_t)row * canvas->width + first_col;
        paint_run(canvas->pixels + start, depth + start, last_col - first_col + 1);
    }
}

void draw_black_column(float x)
{
    if (!renderer.current_screen) return;
    uint32_t col;
    if (canvas_index((float)(renderer.current_screen->canvas->width >> 1) + x, renderer.current_screen->canvas->width, &col))
        paint_black(col, col);
}

void draw_black_columns(int32_t left, int32_t right)
{
    if (!renderer.current_screen || left > right) return;
    uint32_t width = renderer.current_screen->canvas->width;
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
