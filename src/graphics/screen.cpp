// The screen buffer and the depth-tested drawing into it.
#include "graphics/screen.h"

#include "core/pool.h"
#include "graphics/renderer.h"

#include <cfloat>
#include <cstdlib>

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
    for (uint32_t i = 0; i < canvas->pixel_count; i++) screen->depth[i] = -FLT_MAX;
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
    canvas_set(canvas, (uint16_t)col, (uint16_t)row, colour);
}

static void draw_image_at(const Canvas* image, Vec3 pos, bool clip)
{
    if (!current_screen || !image) return;
    // Integer halving: an even-sized image has its extra column left of pos.x
    // and its extra row above pos.y.
    float corner_x = pos.x - (float)(image->width >> 1);
    float corner_y = pos.y + (float)(image->height >> 1);
    for (uint32_t i = 0; i < image->width; i++) {
        for (uint32_t j = 0; j < image->height; j++) {
            uint32_t colour = image->pixels ? image->pixels[i + j * image->width] : 0;
            float x = corner_x + (float)i;
            float y = corner_y - (float)j;
            if (clip && !board_clip_contains(x, y)) continue;
            screen_plot(Vec3{x, y, pos.z}, colour);
        }
    }
}

void draw_image(const Canvas* image, Vec3 pos) { draw_image_at(image, pos, false); }
void draw_image_clipped(const Canvas* image, Vec3 pos) { draw_image_at(image, pos, true); }

// A sheet is at most 65535 pixels on a side, and so is any cell worth drawing.
constexpr float CELL_LIMIT = 65536.0f;

static void draw_cell_at(const Canvas* sheet, Vec3 pos, Rect cell, bool clip)
{
    if (!current_screen || !sheet) return;
    // A float halving, unlike draw_image: an odd-sized cell sits half a pixel
    // off, which the mapping's truncation turns into one column further left
    // and one row further up.
    float corner_x = pos.x - cell.w / 2.0f;
    float corner_y = pos.y + cell.h / 2.0f;
    for (uint32_t i = 0; (float)i < cell.w && (float)i < CELL_LIMIT; i++) {
        for (uint32_t j = 0; (float)j < cell.h && (float)j < CELL_LIMIT; j++) {
            float x = corner_x + (float)i;
            float y = corner_y - (float)j;
            if (clip && !board_clip_contains(x, y)) continue;
            uint32_t sx, sy;
            uint32_t colour = 0;
            if (canvas_index((float)i + cell.x, sheet->width, &sx) &&
                canvas_index((float)j + cell.y, sheet->height, &sy)) {
                colour = canvas_get(sheet, (uint16_t)sx, (uint16_t)sy);
            }
            screen_plot(Vec3{x, y, pos.z}, colour);
        }
    }
}

void draw_cell(const Canvas* sheet, Vec3 pos, Rect cell) { draw_cell_at(sheet, pos, cell, false); }
void draw_cell_clipped(const Canvas* sheet, Vec3 pos, Rect cell) { draw_cell_at(sheet, pos, cell, true); }

void draw_black_column(float x)
{
    if (!current_screen) return;
    // From the bottom edge up to the top; the lowest plot may fall just below
    // the canvas and is dropped by the mapping.
    for (int32_t y = (int32_t)(-view_half.y); (float)y <= view_half.y; y++) {
        screen_plot(Vec3{x, (float)y, 1.0f}, 0xFF000000u);
    }
}
