// The menu the game opens on once progress is saved: continue at the furthest
// level, choose any level reached (a line each with its title, best, par and
// marks; its full title in the title band, its par and best on the left card;
// the totals of moves, time and marks under the main page once all are won), or start
// a new game, which asks once before it forgets the progress. Drawn in the
// board's window of the frame; up and down (arrows, W, S) choose, Enter or
// Space takes, left or Backspace goes back. An entity (TAG_MENU) that owns the
// pictures of its lines.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr EntityTag TAG_MENU = 10;

// HelpBoard: what the board's things do, reached from Help by right;
// HelpEditor: the keys of "Make a level", reached from HelpBoard by right.
enum class MenuPage : uint8_t { Main, Levels, Confirm, Help, Yours, HelpBoard, Settings, HelpEditor };

struct MenuLine {
    std::vector<Canvas*> cells;  // rendered texts
    std::vector<float> centres;  // world x of each text's centre
    bool choosable;
    uint8_t rows = 1;  // how many of the page's line pitches it takes
};

struct Menu {
    MenuPage page;
    uint8_t selected;  // index among the page's lines
    uint8_t opened_from = 0;  // the main page's line that opened this page
    std::vector<MenuLine> lines;
    std::string title;  // the text on the title's ribbon
    double opened_ms;   // the update pass it opened in (engine.last_update_ms)
};


// Empties the pool and shows the menu's main page.
void menu_start();
void menu_update(void* menu);
void menu_draw(void* menu);
void menu_free(void* menu);
