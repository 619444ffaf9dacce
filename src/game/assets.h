// The game's images and font for one lifetime: loaded by game_load, freed by
// game_unload, and only borrowed by the entities that draw them.
#pragma once

#include "graphics/canvas.h"
#include "graphics/font.h"

struct GameAssets {
    Canvas* heart_left;    // 10 x 10 cells
    Canvas* heart_right;   // 10 x 10 cells
    Canvas* heart_repair;  // square cells as tall as the sheet
    Canvas* heart_broke;   // one 62 x 110 picture per level, side by side
    Canvas* frame;         // around the board
    Canvas* tileset;       // 10 x 10 cells
    Canvas* heart_strip;   // the current level's picture out of heart_broke
    BitmapFont* font;      // the level titles
};

extern GameAssets game_assets;
