// Tiles: the fixed content of the board, one still picture per cell, which may
// block, kill or keep a heart piece sliding. Each tile is an entity (TAG_TILE)
// owned by the pool; the tileset it draws from belongs to the game's images.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"

#include <cstdint>

struct Tile {
    Vec3 position;  // board cell; z is always -1, so tiles lie under the pieces
    const Canvas* sheet;
    Rect source;     // the tile's 10 x 10 picture in the sheet
    uint8_t number;  // the tile number from the level file
    bool deadly;
    bool blocking;
    bool slide;
};

// Tile numbers with a meaning of their own; every other number is a wall.
enum : uint8_t {
    TILE_SLIDE_X = 5,
    TILE_SLIDE_XY = 6,
    TILE_SLIDE_Y = 7,
    TILE_TOGGLE_LOW = 15,   // toggling; safe until the first toggle
    TILE_TOGGLE_HIGH = 16,  // toggling; deadly until the first toggle
    TILE_DEADLY = 17,
};

void tile_add(const Canvas* sheet, Vec3 position, Rect source, uint8_t number);
// Swaps 15 and 16 with their pictures; the other tiles stay as they are.
void tile_toggle(Tile* tile);
bool tile_slides(const Tile* tile);
bool tile_slides_x(const Tile* tile);
bool tile_slides_y(const Tile* tile);
bool tile_is_deadly(const Tile* tile);
// 15 or 16: it switches with every started move.
bool tile_toggles(const Tile* tile);
// A toggling tile at rest shows the cell this many rows below its own.
constexpr uint32_t TILE_TELEGRAPH_ROWS = 1;
void tile_draw(void* tile);
