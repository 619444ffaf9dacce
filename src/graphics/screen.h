// The screen buffer: the low-resolution virtual screen with a depth value per
// pixel, and the depth-tested drawing every visible entity uses. World
// coordinates have their origin at the screen centre, x right, y up; a larger z
// is nearer, and at equal z the later drawing wins. The buffer lives in the
// entity pool (TAG_SCREEN) and owns its canvas, depth array and texture.
#pragma once

#include "graphics/renderer_state.h"

#include "core/types.h"

// The entity kinds of the drawing layer.
enum : EntityTag {
    TAG_SCREEN = 246,
    TAG_SPRITE = 250,
};

#include "core/types.h"
#include "graphics/canvas.h"

#include <cstdint>

struct ScreenBuffer {
    uint32_t texture;  // GL texture that shows the canvas
    Canvas* canvas;    // the frame being drawn
    float* depth;      // one value per canvas pixel, indexed like pixels
};

// The live screen, or null; every drawing operation does nothing without one.

// Creates the screen for a scene; always the first entity of the scene.
void screen_add();
void screen_draw(void* screen);
// Whether the next draw pass would show anything on the display that the last
// one shown did not: the live screen's canvas as drawn so far, the clear
// colour, the display's size and scale. True the first time after
// screen_show_forget. When false, that pass's screen_draw leaves the display
// alone (no upload, no quad) and only clears the canvas for the next picture.
bool screen_frame_changes();
// Forgets the picture last shown (a new GL context, or none yet).
void screen_show_forget();
void screen_destroy(void* screen);
// Remakes the live screen's canvas, texture and depth at the view's size when
// they are not that size already (the display changed size).
void screen_fit_view();

// A window in world coordinates that clipped drawing keeps to: half-open on the
// right and at the bottom, left <= x < right and bottom < y <= top.
struct ClipWindow {
    double left, right, top, bottom;
};
bool clip_contains(const ClipWindow& clip, float x, float y);

void screen_plot(Vec3 point, uint32_t colour);
void draw_image(const Canvas* image, Vec3 pos);
void draw_image_clipped(const Canvas* image, Vec3 pos, const ClipWindow& clip);
void draw_cell(const Canvas* sheet, Vec3 pos, Rect cell);
void draw_cell_clipped(const Canvas* sheet, Vec3 pos, Rect cell, const ClipWindow& clip);
void draw_black_column(float x);
// Every whole world column from left to right, each as draw_black_column would
// paint it, in one pass over the rows.
void draw_black_columns(int32_t left, int32_t right);
