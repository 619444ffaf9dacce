// EngineFrames with a board to play on: heart pieces and tiles placed by hand
// on a fresh pool, then the referee with the board they stand for.
#pragma once

#include "game/board/tags.h"
#include "game/board/heart.h"
#include "game/board/referee.h"
#include "game/board/tiles.h"
#include "rules/board.h"
#include "scene/engine_frames.h"

#include <vector>

class BoardFrames : public EngineFrames {
protected:
    void SetUp() override
    {
        EngineFrames::SetUp();
        records.clear();
    }

    HeartPiece* add_heart(float x, float y)
    {
        heart_add(&sheet, Vec3{x, y, 0});
        records.push_back(LevelRecord{LEVEL_HEART, (int16_t)x, (int16_t)y});
        PtrList* hearts = entity_list(TAG_HEART);
        HeartPiece* piece = (HeartPiece*)hearts->items[hearts->count - 1];
        ptrlist_free(hearts);
        return piece;
    }

    Tile* add_tile(float x, float y, uint8_t number)
    {
        tile_add(&sheet, Vec3{x, y, 0}, Rect{0, 0, 10, 10}, number);
        records.push_back(LevelRecord{number, (int16_t)x, (int16_t)y});
        PtrList* tiles = entity_list(TAG_TILE);
        Tile* tile = (Tile*)tiles->items[tiles->count - 1];
        ptrlist_free(tiles);
        return tile;
    }

    // The referee, after the pieces as a level build adds it, on their board.
    void add_referee() { referee_add(board_from_records(records.data(), (uint32_t)records.size())); }
    const Board& board() { return *referee_board(); }

    std::vector<LevelRecord> records;
    // A sheet with no pixels: the rules never look at the pictures.
    Canvas sheet = {20, 10, 800, 200, nullptr};
};
