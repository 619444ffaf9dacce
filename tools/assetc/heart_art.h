// The large heart of the strip, the videos and the icon's big sizes, drawn from
// its outline equation so that it stays crisp at any size: a dark rim, a lit
// upper left, a shaded lower right, and one jagged crack down the middle that
// can be open, sealed with gold from the top, or pulled apart into two halves.
#pragma once

#include "graphics/canvas.h"
#include "pixmap.h"

struct HeartPose {
    float crack = 0;      // share of the crack shown, from the top; 0 = no crack
    float sealed = 0;     // share of the crack sealed in gold, from the top
    int split = 0;        // pixels each half has moved away from the middle
    int drop_left = 0;    // pixels the left half has sunk
    int drop_right = 0;   // pixels the right half has sunk
    bool flash = false;   // the bright fill of the moment it mends
};

// The height of a heart of the given width.
int heart_height(int width);
// Draws a heart of the given width with its top-left corner at (x, y).
void heart_paint(Canvas* dst, const Palette& palette, int x, int y, int width, const HeartPose& pose);
