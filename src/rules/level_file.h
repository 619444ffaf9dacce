// Level files. A level file is a plain run of 10-byte little-endian records,
// no header: a number (0 nothing, 1 a heart piece's starting cell, any other a
// tile), then the cell as column and row from the board's top-left.
// level_read's caller owns the LevelData.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t LEVEL_RECORD_BYTES = 10;
// The record count is 16-bit: a longer file is cut to its first records.
constexpr uint32_t LEVEL_MAX_RECORDS = 65535;
constexpr uint16_t LEVEL_NOTHING = 0;
constexpr uint16_t LEVEL_HEART = 1;

struct LevelRecord {
    uint16_t number = 0;
    int16_t x = 0;  // file column 0..10; board x after level_read
    int16_t y = 0;  // file row 0..10 from the top; board y (upwards) after level_read
    uint8_t unused_a = 0;
    uint8_t unused_b = 0;
    uint16_t unused_c = 0;
};

struct LevelData {
    uint32_t width = 0;   // always 11
    uint32_t height = 0;  // always 11
    uint16_t count = 0;
    LevelRecord* records = nullptr;  // file order
};

// A file that cannot be read gives a level with no records.
LevelData* level_read(const char* path);
// The same from bytes in memory.
LevelData* level_parse(const uint8_t* data, size_t size);
// File columns and rows to board coordinates, in place: x - 5, 5 - y.
void level_to_board(LevelData* level);
void level_free(LevelData* level);
