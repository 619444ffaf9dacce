// Level codes from outside the game (the clipboard, a page's address): taken
// as a level of the player's own folder is, only when whole, of this version,
// and proven winnable by the solver; what is wrong with one is said in a few
// words that fit one line of the menu, beside the whole sentence for logs.
#pragma once

#include "rules/code.h"
#include "rules/level_text.h"

#include <cstdint>
#include <string>

// How many boards the solver may look at to prove a code's level, as for a
// level of the player's folder: more than any level can reach (121 x 121
// places of the halves, 3 phases of the spikes, 2 of the flag, 3 counts of
// attempts: 263 538), so every code gets its answer.
constexpr uint64_t PLAY_CODE_BUDGET = 400'000;

struct CodeCheck {
    bool playable = false;
    LevelText level;
    uint16_t par = 0;
    std::string why;  // the whole reason, for the event log and the tools
    std::string line; // a few words, for the screen
};

// Checks text as a level code; none_line is the line for text that holds no
// code at all, which says where it was looked for. Space and line ends around
// the code are not part of it.
CodeCheck play_code_check(const std::string& text, const char* none_line);

// A few words for a fault of a code of either kind.
const char* code_fault_line(CodeFault fault);

// The checked level plays at the next level start, as a level of the
// player's own does: moves, par, undo and hints; no progress is kept for it.
void play_code_begin(const CodeCheck& check);
