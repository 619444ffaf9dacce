// Level files and the board built from them: the records (rules/level_file.h)
// become the tiles' and the halves' pictures, the title, and the board the
// referee plays on.
#pragma once

#include "core/types.h"
#include "rules/board.h"
#include "rules/level_file.h"
#include "rules/level_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The shipped levels in the order they are played, as the asset compiler lists
// them from the content: each level's set and title. A set is played through
// from its first level to its last; the first set ends with the ending.
//
//   velmora levels 1
//   level 1 1 Stay in line
//   level 8 2 The Long Way Round
//   end
struct ShippedLevel {
    uint8_t set;
    std::string title;  // without the quotes the title card puts round it
};
struct LevelIndex {
    std::vector<ShippedLevel> levels;  // levels[n - 1] is level n
};

constexpr const char* LEVEL_INDEX_FILE = "assets/levels/levels.txt";
constexpr int LEVEL_INDEX_VERSION = 1;
// Levels are numbered in one byte, and the number after the last must fit too.
constexpr size_t LEVEL_INDEX_MAX = 250;
// An index of 250 levels is a few kilobytes; one far larger is not one.
constexpr size_t LEVEL_INDEX_LIMIT = 64 * 1024;

std::string level_index_text(const LevelIndex& index);
// False, and why, for a text that is not an index of at least one level, its
// numbers 1, 2, ... in order, its sets starting at 1 and never going back or
// skipping one, its titles 1 to LEVEL_NAME_MAX printable characters.
bool level_index_parse(const std::string& text, LevelIndex& index, std::string& why);

// The index the game plays by: read from LEVEL_INDEX_FILE when first asked
// for (no levels when it cannot be read; the data check at start-up has made
// sure it is there).
const LevelIndex& level_index();
// Puts an index in place of the file's (a test's stand-in for the content).
void level_index_use(const LevelIndex& index);
// How many levels ship.
uint8_t level_count();
// The set of a level, 0 outside 1..level_count().
uint8_t level_set(uint8_t level);
// The last level of a set, 0 for a set with none.
uint8_t level_set_last(uint8_t set);


// The tileset cell of tile number n: the n-th 10 x 10 cell counting left to
// right, then top to bottom, in a tileset tileset_width pixels wide.
Rect level_tile_source(uint16_t number, uint32_t tileset_width);
// Adds the level's tiles and heart pieces in file order: the first heart record
// becomes the right half, every later one the left half.
void level_place(const LevelData* level);
// Builds the current level from "assets/levels/level<n>.tx": tiles and heart
// pieces, then the title; the board they stand for.
Board level_build();
// "assets/levels/level<n>" with the extension: the level's file (".tx") or its par (".par").
std::string level_file(uint8_t level, const char* extension);

// A level of the player's own (a kept file or a code) plays at the next level
// starts, in place of the shipped one, until level_use_shipped: with its name
// for a title and the par the solver found.
struct LevelText;
void level_use_own(const LevelText& level, uint16_t par);
void level_use_shipped();
bool level_is_own();
uint16_t level_own_par();

// The title text of a level, in quotes as the card shows it; "''Blank Title''"
// outside 1..level_count().
std::string level_title_text(uint8_t level);
// The title of a shipped level as the player reads it, without the title
// band's quotes; "" when the level has none.
std::string level_title(uint8_t level);
// Adds the current level's title, centred 56 pixels above the screen's centre.
void level_title_add();
