/*
 * Checks which rectangle of the sheet a tile shows as the spikes toggle, and which screen pixels
 * that rectangle lands on. Tiles are made with tile_add and then fetched back from the entity pool
 * by tag. The first test works on rectangles alone, while the second draws a real sheet and
 * follows single pixels to the screen.
 */
#include "game/board/tags.h"
#include "game/board/tiles.h"

#include "game/board/board.h"
#include "scene/engine_frames.h"

#include <gtest/gtest.h>

namespace {

using Tiles = EngineFrames;

// Takes the last entry of the tag list as the new tile, since tiles of earlier loop rounds are
// still in the pool. Freeing the list leaves the tile alive.
Tile* add(uint8_t number, Rect source = {0, 0, 10, 10})
{
    tile_add(nullptr, Vec3{1, 2, 7}, source, number);
    PtrList* tiles = entity_list(TAG_TILE);
    Tile* tile = (Tile*)tiles->items[tiles->count - 1];
    ptrlist_free(tiles);
    return tile;
}

TEST_F(Tiles, AToggleSwapsTheSpikesPicturesAndAtRestShowsTheNextOne)
{
    struct Case {
        uint8_t number;
        float source_x;
        float swapped_x;
    };
    const Case cases[] = {{16, 160, 150}, {15, 150, 160}, {17, 170, 170}, {5, 50, 50}, {2, 20, 20}};
    // 200 x 30 makes the 6000; there are no pixels, as the cases ask for rectangles and draw
    // nothing.
    Canvas sheet = {200, 30, 6000, 0, nullptr};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << (int)c.number);
        Tile* tile = add(c.number, Rect{c.source_x, 0, 10, 10});
        tile->sheet = &sheet;
        // The z of 7 passed in gives way to -1, the tile's own layer.
        EXPECT_TRUE(vec3_equal(tile->position, Vec3{1, 2, -1}));
        EXPECT_EQ(tile_shown_source(tile, false, false).x, c.source_x);
        EXPECT_EQ(tile_shown_source(tile, true, false).x, c.swapped_x);
        bool toggles = c.number == 15 || c.number == 16;
        EXPECT_EQ(tile_shown_source(tile, true, true).y, toggles ? 10.0f : 0.0f) << "the next move's picture";
    }
}

TEST_F(Tiles, DrawsItsCellCentredOnItsWorldPosition)
{
    Canvas* screen = add_screen();
    Canvas* sheet = canvas_new(size_make(30, 10));
    for (uint16_t x = 0; x < 30; x++)
        for (uint16_t y = 0; y < 10; y++) canvas_set(sheet, x, y, 0xFF000000u | (uint32_t)(x * 256 + y + 1));
    tile_add(sheet, Vec3{-5, 5, 0}, Rect{20, 0, 10, 10}, 2);
    Tile* tile = (Tile*)entity_find(TAG_TILE);
    EXPECT_TRUE(vec3_equal(board_to_world(tile->position), Vec3{-50, 39, -10}));
    tile_draw(tile);
    // Centred on world (-50, 39): world x -55 .. -46, y 44 .. 35.
    EXPECT_EQ(canvas_get(screen, 128 - 55, 72 - 44), canvas_get(sheet, 20, 0));
    EXPECT_EQ(canvas_get(screen, 128 - 46, 72 - 35), canvas_get(sheet, 29, 9));
    // The columns just left and right of the cell stay empty, so the picture is exactly ten wide.
    EXPECT_EQ(canvas_get(screen, 128 - 56, 72 - 44), 0u);
    EXPECT_EQ(canvas_get(screen, 128 - 45, 72 - 35), 0u);
    // At depth -10, under a heart piece drawn at depth 0.
    EXPECT_EQ(renderer.current_screen->depth[(128 - 50) + (72 - 39) * 256], -10.0f);
    canvas_free(sheet);
}

}  // namespace
