// Level files and the board built from them: the records (rules/level_file.h)
// become the tiles' and the halves' pictures, the title, and the board the
// referee plays on.
#pragma once

#include "core/types.h"
#include "rules/board.h"
#include "rules/level_file.h"

#include <cstddef>
#include <cstdint>
#include <string>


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

// The title text of a level; "''Blank Title''" outside 1..7.
const char* level_title_text(uint8_t level);
// The title of a shipped level as the player reads it, without the title
// band's quotes; "" when the level has none.
std::string level_title(uint8_t level);
// Adds the current level's title, centred 56 pixels above the screen's centre.
void level_title_add();
