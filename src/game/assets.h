// The game's images and font for one lifetime: set by game_load, emptied by
// game_unload, and only borrowed by the entities that draw them. The pictures
// and the font behind them are kept from one lifetime to the next (below); the
// heart strip is the lifetime's own.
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


// The pictures and the font are read once per program and kept from one
// lifetime to the next: the next lifetime gets the same ones back unless the
// file has changed since (another place, size or time of writing), and then it
// is read again. The keeper owns what these return: callers never free it.
// A file that could not be read whole is read again at the next call.
Canvas* assets_kept_picture(const char* path, bool* loaded);
BitmapFont* assets_kept_font(const char* base, FontFault* fault);
