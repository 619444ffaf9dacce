// The level text format: an 11 x 11 grid of characters and a legend, the form
// in which levels are written and read by people. It converts to and from the
// game's record files (.tx).
//
//   # comments start with '#' in the first column
//   legend ~ 3          one character per tile number (the defaults below
//                        need no line); "floor", "right" and "left" name the
//                        open floor and the two heart starts
//   name Some Name       optional: what the level is called where it is listed
//   grid                 then 11 lines of 11 characters, the top row first
//
// Default legend: '.' floor, 'R' the right half, 'L' the left half, and one
// character for each tile number of the tile table (rules/tile_table.h).
//
// Records come out in reading order, row by row, with every tile first and then
// the right half and the left half: the first heart record is the right half.
#pragma once

#include "rules/board.h"
#include "rules/level_file.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct LevelText {
    std::map<char, uint16_t> legend;  // tile characters; floor and halves apart
    char floor = '.';
    char right = 'R';
    char left = 'L';
    std::vector<std::string> grid;  // BOARD_SIZE rows of BOARD_SIZE characters
    std::string name;               // empty unless the text names the level
};

// A level's name: printable ASCII, at most this long.
constexpr size_t LEVEL_NAME_MAX = 24;

// The board a level text stands for, as the game builds it from its records.
Board level_text_board(const LevelText& level);

// The text of a level in the default legend, with its name: what a kept level
// file holds. A cell of a number the default legend does not have takes the
// character of the number its kind shows (a wall '#', 256 + 17 'x').
std::string level_text_write(const LevelText& level);

LevelText level_text_default();
// Parses a text; on a fault returns false with a message naming the line.
bool level_text_parse(const std::string& text, LevelText& level, std::string& error);
// The records in file coordinates (column, row from the top), in file order.
std::vector<LevelRecord> level_text_records(const LevelText& level);
// The records of .tx bytes, in file coordinates; trailing bytes are ignored.
std::vector<LevelRecord> level_records_from_bytes(const uint8_t* data, size_t size);
// The .tx bytes of the records.
std::vector<uint8_t> level_records_bytes(const std::vector<LevelRecord>& records);
// Text from records in file coordinates. Numbers without a legend character get
// one of their own; false when a cell holds two things or lies off the board.
bool level_text_from_records(const std::vector<LevelRecord>& records, std::string& text, std::string& error);
