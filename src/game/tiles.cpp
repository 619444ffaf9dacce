// Tiles: flags by number, the spike toggle and drawing.
#include "game/tiles.h"

#include "core/pool.h"
#include "game/board.h"
#include "game/heart.h"
#include "graphics/screen.h"

#include <cstdlib>

void tile_add(const Canvas* sheet, Vec3 position, Rect source, uint8_t number)
{
    Tile* tile = (Tile*)calloc(1, sizeof(Tile));
    tile->position = Vec3{position.x, position.y, -1.0f};
    tile->sheet = sheet;
    tile->source = source;
    tile->number = number;
    switch (number) {
    case TILE_SLIDE_X:
    case TILE_SLIDE_XY:
    case TILE_SLIDE_Y: tile->slide = true; break;
    case TILE_TOGGLE_LOW: break;
    case TILE_TOGGLE_HIGH:
    case TILE_DEADLY: tile->deadly = true; break;
    default: tile->blocking = true; break;
    }
    entity_add(tile, TAG_TILE, nullptr, tile_draw, entity_free, nullptr);
}

void tile_toggle(Tile* tile)
{
    // The deadly flag follows the number the tile had before the toggle: until
    // a level's first toggle the 16s kill, from then on the 15s. The levels are
    // designed around that.
    if (tile->number == TILE_TOGGLE_HIGH) {
        tile->number = TILE_TOGGLE_LOW;
        tile->source.x -= BOARD_CELL_PX;
        tile->deadly = true;
    } else if (tile->number == TILE_TOGGLE_LOW) {
        tile->number = TILE_TOGGLE_HIGH;
        tile->source.x += BOARD_CELL_PX;
        tile->deadly = false;
    }
}

bool tile_slides(const Tile* tile) { return tile->slide; }

bool tile_slides_x(const Tile* tile)
{
    return tile->number == TILE_SLIDE_X || tile->number == TILE_SLIDE_XY;
}

bool tile_slides_y(const Tile* tile)
{
    return tile->number == TILE_SLIDE_Y || tile->number == TILE_SLIDE_XY;
}

bool tile_is_deadly(const Tile* tile) { return tile->deadly; }

bool tile_toggles(const Tile* tile)
{
    return tile->number == TILE_TOGGLE_LOW || tile->number == TILE_TOGGLE_HIGH;
}

void tile_draw(void* object)
{
    const Tile* tile = (const Tile*)object;
    Rect source = tile->source;
    // While both halves rest, a toggling tile shows what the next move will
    // make of it, one row down in the tileset: the picture before a key press
    // is what a half lands on.
    if (tile_toggles(tile) && hearts_rest() && tile->sheet &&
        source.y + (1 + TILE_TELEGRAPH_ROWS) * BOARD_CELL_PX <= (float)tile->sheet->height)
        source.y += TILE_TELEGRAPH_ROWS * BOARD_CELL_PX;
    draw_cell(tile->sheet, board_to_world(tile->position), source);
}
