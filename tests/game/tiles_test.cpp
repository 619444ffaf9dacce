#include "game/tiles.h"

#include "game/board.h"
#include "scene/engine_frames.h"

#include <gtest/gtest.h>

namespace {

using Tiles = EngineFrames;

Tile* add(uint8_t number, Rect source = {0, 0, 10, 10})
{
    tile_add(nullptr, Vec3{1, 2, 7}, source, number);
    PtrList* tiles = entity_list(TAG_TILE);
    Tile* tile = (Tile*)tiles->items[tiles->count - 1];
    ptrlist_free(tiles);
    return tile;
}

struct FlagCase {
    uint8_t number;
    bool blocking, deadly, slides, slides_x, slides_y;
};

TEST_F(Tiles, FlagsFollowTheNumber)
{
    const FlagCase cases[] = {
        {2, true, false, false, false, false},   {200, true, false, false, false, false},
        {5, false, false, true, true, false},    {6, false, false, true, true, true},
        {7, false, false, true, false, true},    {15, false, false, false, false, false},
        {16, false, true, false, false, false},  {17, false, true, false, false, false},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << (int)c.number);
        Tile* tile = add(c.number);
        EXPECT_EQ(tile->blocking, c.blocking);
        EXPECT_EQ(tile_is_deadly(tile), c.deadly);
        EXPECT_EQ(tile_slides(tile), c.slides);
        EXPECT_EQ(tile_slides_x(tile), c.slides_x);
        EXPECT_EQ(tile_slides_y(tile), c.slides_y);
        EXPECT_TRUE(vec3_equal(tile->position, Vec3{1, 2, -1}));
    }
}

struct ToggleStep {
    uint8_t number;
    float source_x;
    bool deadly;
};

TEST_F(Tiles, ToggleSwapsSpikesAndTheDeadlyFlagFollowsTheNumberBefore)
{
    struct Case {
        uint8_t number;
        float source_x;
        ToggleStep after[3];
    };
    const Case cases[] = {
        {16, 160, {{15, 150, true}, {16, 160, false}, {15, 150, true}}},
        {15, 150, {{16, 160, false}, {15, 150, true}, {16, 160, false}}},
        {17, 170, {{17, 170, true}, {17, 170, true}, {17, 170, true}}},
        {5, 50, {{5, 50, false}, {5, 50, false}, {5, 50, false}}},
        {2, 20, {{2, 20, false}, {2, 20, false}, {2, 20, false}}},
    };
    for (const Case& c : cases) {
        Tile* tile = add(c.number, Rect{c.source_x, 0, 10, 10});
        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(testing::Message() << "tile " << (int)c.number << " toggle " << i + 1);
            tile_toggle(tile);
            EXPECT_EQ(tile->number, c.after[i].number);
            EXPECT_EQ(tile->source.x, c.after[i].source_x);
            EXPECT_EQ(tile->source.y, 0.0f);
            EXPECT_EQ(tile_is_deadly(tile), c.after[i].deadly);
        }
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
    EXPECT_EQ(canvas_get(screen, 128 - 56, 72 - 44), 0u);
    EXPECT_EQ(canvas_get(screen, 128 - 45, 72 - 35), 0u);
    // At depth -10, under a heart piece drawn at depth 0.
    EXPECT_EQ(current_screen->depth[(128 - 50) + (72 - 39) * 256], -10.0f);
    canvas_free(sheet);
}

}  // namespace
