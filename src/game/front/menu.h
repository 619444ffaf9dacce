// The menu the game opens on once progress is saved: continue at the furthest
// level, choose any level reached (its par and best on the left card), or start
// a new game, which asks once before it forgets the progress. Drawn in the
// board's window of the frame; up and down (arrows, W, S) choose, Enter or
// Space takes, left or Backspace goes back. An entity (TAG_MENU) that owns the
// pictures of its lines.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"

#include <cstdint>
#include <vector>

constexpr EntityTag TAG_MENU = 10;

enum class MenuPage : uint8_t { Main, Levels, Confirm, Help, Yours, Settings };

struct MenuLine {
    std::vector<Canvas*> cells;  // rendered texts
    std::vector<float> centres;  // world x of each text's centre
    bool choosable;
};

struct Menu {
    MenuPage page;
    uint8_t selected;  // index among the page's lines
    std::vector<MenuLine> lines;
};


// Empties the pool and shows the menu's main page.
void menu_start();
void menu_update(void* menu);
void menu_draw(void* menu);
void menu_free(void* menu);
