// The menu's settings page: the switches of settings.txt and a line for each
// command's key. Taking a switch's line turns it over and keeps it; taking a
// key's line waits for the next key, which the command takes unless another
// command holds it (a line says which) or it is one the game keeps for
// itself. The menu draws the lines and moves the choice; this says what they
// are and what taking one does. Every change is written to settings.txt at
// once and noted ("setting calm_motion yes", "key undo Q", "key refused H
// hint").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SettingsPageLine {
    std::string what;  // on the left
    std::string value; // on the right; empty for a line of one text
    bool choosable;
};

std::vector<SettingsPageLine> settings_page_lines();
// The index of the page's "Back" line.
size_t settings_page_back_line();
// The player took the line: returns true when it was Back.
bool settings_page_take(size_t line);
// A key is awaited for a command.
bool settings_page_taking_key();
// While a key is awaited, takes the key released in this update pass, if
// any (the command gets it or the refusal is said); true when the page's
// lines have changed.
bool settings_page_take_key();
// The page is left: a key awaited is no longer, the last line said is gone.
void settings_page_leave();
