// EngineFrames with a board to play on: heart pieces and tiles placed by hand
// on a fresh pool, the move counters cleared as at a level start.
#pragma once

#include "game/heart.h"
#include "game/tiles.h"
#include "scene/engine_frames.h"

class BoardFrames : public EngineFrames {
protected:
    void SetUp() override
    {
        EngineFrames::SetUp();
        moved_flag = 0;
        move_attempts = 0;
    }

    HeartPiece* add_heart(float x, float y)
    {
        heart_add(&sheet, Vec3{x, y, 0});
        PtrList* hearts = entity_list(TAG_HEART);
        HeartPiece* piece = (HeartPiece*)hearts->items[hearts->count - 1];
        ptrlist_free(hearts);
        return piece;
    }

    Tile* add_tile(float x, float y, uint8_t number)
    {
        tile_add(&sheet, Vec3{x, y, 0}, Rect{0, 0, 10, 10}, number);
        PtrList* tiles = entity_list(TAG_TILE);
        Tile* tile = (Tile*)tiles->items[tiles->count - 1];
        ptrlist_free(tiles);
        return tile;
    }

    // A sheet with no pixels: the rules never look at the pictures.
    Canvas sheet = {20, 10, 800, 200, nullptr};
};
