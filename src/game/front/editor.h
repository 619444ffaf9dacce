// "Make a level": the 11 x 11 board with a cursor and a palette of every tile
// the game has and both halves. While the author works, the solver proves the
// level a slice per update (never holding a frame) and the left card says, under
// the palette, whether it can be won, its par, the boards searched, whether
// random mashing wins and whether one key pressed again and again does; the
// controls card names the editor's keys. "Try it" plays the
// level at once (Escape comes back to the editing); a winnable level is kept,
// under a name the author types, as a level text file in the player's levels
// folder, and C copies its level code. An entity (TAG_EDITOR); what it edits
// lives in the game's record (game.editor), so it outlasts a tried level.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"
#include "rules/level_text.h"
#include "rules/solver.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr EntityTag TAG_EDITOR = 13;
// Boards the solver looks at per update, and in all: the budget the player's
// own levels are proven with when listed, so a level kept here is listed too.
constexpr uint64_t EDITOR_SLICE = 1500;
constexpr uint64_t EDITOR_BUDGET = 400'000;
// Random key sequences of four times the par, a few per update.
constexpr int EDITOR_MASH_RUNS = 200;
constexpr int EDITOR_MASH_SLICE = 10;
constexpr size_t EDITOR_UNDO_MAX = 200;
// A kept file's name: at most this many characters before ".txt".
constexpr size_t EDITOR_FILE_STEM_MAX = 32;

// The palette: every tile kind, both halves, then the editor's actions.
enum class EditorTool : uint8_t {
    Floor, Wall, SlideX, SlideXY, SlideY, ToggleLow, ToggleHigh, Spikes, Right, Left,
    Try, Keep, Code, Undo, Redo,
};
constexpr uint8_t EDITOR_TOOLS = 15;
constexpr uint8_t EDITOR_TILE_TOOLS = 10;

enum class EditorProof : uint8_t { Halves, Searching, Winnable, NoWin, TooHard };

struct EditorMemory {
    bool open = false;    // the editor's page is up
    bool trying = false;  // its level is being tried
    std::string escape_word;  // the controls card's word for Escape before the try
    std::vector<std::string> grid;  // BOARD_SIZE rows in the default legend
    std::vector<std::vector<std::string>> undo, redo;
    int8_t col = 5, row = 5;  // the cursor, in file coordinates (row 0 the top)
    uint8_t tool = (uint8_t)EditorTool::Wall;
    bool naming = false;
    std::string name;     // as typed
    std::string notice;   // what the banner says until the next action
    // The proof of the grid as it is.
    EditorProof proof = EditorProof::Halves;
    Search search;
    uint16_t par = 0;
    uint64_t states = 0;
    char one_key = 0;
    int mash_runs = 0, mash_wins = 0;
};

// Shows the editor's page, with the level as it was left.
void editor_start();
void editor_update(void* editor);
void editor_draw(void* editor);
void editor_free(void* editor);

// The level being made, as a level text, with the name typed so far.
LevelText editor_level();
// A tried level is on: Escape, or its win, comes back to the editing.
bool editor_trying();
void editor_back_from_try();
// A name is being typed: the game's letter keys mean nothing meanwhile.
bool editor_typing();
// The menu is up: the editor's page and a try are over.
void editor_closed();
// The name of the editor's own key for a letter ('t' tries the level) as the
// keyboard labels it, "T"; empty while a key the player chose for a command
// is that key, which then does the command in the editor too.
std::string editor_own_key(char letter);

// A file name for a level's name that is safe in any folder: letters and
// digits kept, spaces and dashes made one '-', all else left out (so no path
// separator, no dot, no ".."), at most EDITOR_FILE_STEM_MAX characters, never a
// device name of Windows, "level" when nothing is left; then ".txt".
std::string editor_file_name(const std::string& name);
// Where a level of that name is kept in the folder: that file name, or with
// "-2", "-3"... before ".txt" when it is taken, so no kept level is written
// over; empty when the first 99 are all taken.
std::string editor_keep_path(const std::string& folder, const std::string& name);
