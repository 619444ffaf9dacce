// Level files and the board built from them. A level file is a plain run of
// 10-byte little-endian records, no header: a number (0 nothing, 1 a heart
// piece's starting cell, any other a tile), then the cell as column and row
// from the board's top-left. level_read's caller owns the LevelData.
#pragma once

#include "core/types.h"

#include <cstddef>
#include <cstdint>

constexpr size_t LEVEL_RECORD_BYTES = 10;
// The record count is 16-bit: a longer file is cut to its first records.
constexpr uint32_t LEVEL_MAX_RECORDS = 65535;
constexpr uint16_t LEVEL_NOTHING = 0;
constexpr uint16_t LEVEL_HEART = 1;

struct LevelRecord {
    uint16_t number;
    int16_t x;  // file column 0..10; board x after level_read
    int16_t y;  // file row 0..10 from the top; board y (upwards) after level_read
    uint8_t unused_a;
    uint8_t unused_b;
    uint16_t unused_c;
};

struct LevelData {
    uint32_t width;   // always BOARD_SIZE
    uint32_t height;  // always BOARD_SIZE
    uint16_t count;
    LevelRecord* records;  // file order
};

// The level being played, 1-based; 0 before the first level start. Lives for
// the whole program, across restarts.
extern uint8_t current_level;

// A file that cannot be read gives a level with no records.
LevelData* level_read(const char* path);
// The same from bytes in memory.
LevelData* level_parse(const uint8_t* data, size_t size);
// File columns and rows to board coordinates, in place: x - 5, 5 - y.
void level_to_board(LevelData* level);
void level_free(LevelData* level);

// The tileset cell of tile number n: the n-th 10 x 10 cell counting left to
// right, then top to bottom, in a tileset tileset_width pixels wide.
Rect level_tile_source(uint16_t number, uint32_t tileset_width);
// Adds the level's tiles and heart pieces in file order: the first heart record
// becomes the right half, every later one the left half.
void level_place(const LevelData* level);
// Builds the current level's board from "assets/levels/level<n>.tx": tiles and
// heart pieces, then the title.
void level_build();

// The title text of a level; "''Blank Title''" outside 1..7.
const char* level_title_text(uint8_t level);
// Adds the current level's title, centred 56 pixels above the screen's centre.
void level_title_add();
