// Pieces of the pictures that several steps draw: the backdrop, panels and the
// little heart pips, all in the shared palette.
#pragma once

#include "content.h"

#include <string>

// The night backdrop with its faint lattice, over the rectangle.
void draw_backdrop(Canvas* dst, const Palette& palette, int x, int y, int w, int h);
// A card: dark face, lit rim, rounded corners left transparent.
void draw_card(Canvas* dst, const Palette& palette, int x, int y, int w, int h);
// A bevel three pixels wide just outside the rectangle, gold studs on its corners.
void draw_bevel(Canvas* dst, const Palette& palette, int x, int y, int w, int h);
void fill_rect(Canvas* dst, int x, int y, int w, int h, uint32_t colour);

// What keeps a tileset of this size from drawing every tile of the tile table,
// or empty: cells of 10 x 10, every listed number's picture on the sheet, and a
// toggling tile's picture beside its partner's (a toggle moves the picture one
// cell sideways) with a row below them for how they look at rest.
std::string tileset_fault(uint32_t width, uint32_t height);

// The board's frame and the per-level heart strip, as the game shows them: a
// cell for each level the content holds, its pips those of the level's set.
Canvas* frame_draw(ContentBuild& build);
Canvas* strip_draw(ContentBuild& build);

// Sizes the game assumes.
constexpr int FRAME_W = 280, FRAME_H = 160;  // covers a 274 x 154 screen as well as 256 x 144
constexpr int STRIP_CELL_W = 62, STRIP_CELL_H = 110, STRIP_PIPS_PER_ROW = 7;
constexpr int HALF_SHEET_W = 20, HALF_SHEET_H = 10;
constexpr int TILE_PX = 10;
