// Tiles: the pictures of the board's cells. Each is an entity (TAG_TILE) owned
// by the pool; what a cell does is the board's (rules/board.h), and the
// tileset a tile draws from belongs to the game's images.
#pragma once

#include "game/board/tags.h"
#include "core/types.h"
#include "graphics/canvas.h"

#include <cstdint>

struct Tile {
    Vec3 position;  // board cell; z is always -1, so tiles lie under the pieces
    const Canvas* sheet;
    Rect source;     // the tile's 10 x 10 picture in the sheet, as the level starts
    uint8_t number;  // the tile number from the level file
    Rect shown;      // the picture drawn now: source until tiles_show says otherwise
};

void tile_add(const Canvas* sheet, Vec3 position, Rect source, uint8_t number);
// A toggling kind (15 or 16): its picture switches with the spikes.
bool tile_toggles(const Tile* tile);
// The picture a tile shows now: a toggling one shows its partner's cell while
// the spikes stand swapped, and while both halves rest, what the next move will
// make of it (this many rows down in the tileset).
Rect tile_shown_source(const Tile* tile, bool swapped, bool telegraph);
constexpr uint32_t TILE_TELEGRAPH_ROWS = 1;
// Sets the picture every tile on the board shows from now on. The referee calls
// it whenever the spikes as shown or the halves' rest change; the tiles keep
// what it said and ask nobody at draw time.
void tiles_show(bool swapped, bool telegraph);
void tile_draw(void* tile);
