// Tiles: pictures of the board's cells, with the spikes' toggle shown.
#include "game/board/tags.h"
#include "game/board/tiles.h"

#include "core/pool.h"
#include "game/board/board.h"
#include "graphics/screen.h"

#include <cstdlib>

// Each tile keeps the picture the level gave it and the one drawn now, which starts as a copy.
// tiles_show works the second out afresh from the first, so repeated calls never add up their
// shifts. Drawing only reads the stored result, so a tile added after such a call keeps its
// starting picture until the next one.
void tile_add(const Canvas* sheet, Vec3 position, Rect source, uint8_t number)
{
    Tile* tile = (Tile*)calloc(1, sizeof(Tile));
    tile->position = Vec3{position.x, position.y, -1.0f};
    tile->sheet = sheet;
    tile->source = source;
    tile->number = number;
    tile->shown = source;
    entity_add(tile, TAG_TILE, nullptr, tile_draw, entity_free);
}

bool tile_toggles(const Tile* tile)
{
    const TileKindRules& rules = tile_rules(tile_kind_of(tile->number));
    return rules.toggled != rules.kind;
}

Rect tile_shown_source(const Tile* tile, bool swapped, bool telegraph)
{
    Rect source = tile->source;
    if (!tile_toggles(tile)) return source;
    // A toggling tile and its partner sit side by side in the tileset.
    if (swapped) {
        // The difference is signed: a partner one picture to the left gives -1 and moves the
        // source one cell left.
        int partner = tile_picture(tile_kind_number(tile_rules(tile_kind_of(tile->number)).toggled));
        source.x += (float)(partner - (int)tile_picture(tile->number)) * BOARD_CELL_PX;
    }
    // The row below must fit whole: from y 0 with 10-pixel cells the sheet needs a height of 20,
    // or the plain picture stays.
    if (telegraph && tile->sheet &&
        source.y + (1 + TILE_TELEGRAPH_ROWS) * BOARD_CELL_PX <= (float)tile->sheet->height)
        source.y += TILE_TELEGRAPH_ROWS * BOARD_CELL_PX;
    return source;
}

void tiles_show(bool swapped, bool telegraph)
{
    PtrList* tiles = entity_list(TAG_TILE);
    for (uint32_t i = 0; i < tiles->count; i++) {
        Tile* tile = (Tile*)tiles->items[i];
        tile->shown = tile_shown_source(tile, swapped, telegraph);
    }
    ptrlist_free(tiles);
}

void tile_draw(void* object)
{
    const Tile* tile = (const Tile*)object;
    draw_cell(tile->sheet, board_to_world(tile->position), tile->shown);
}
