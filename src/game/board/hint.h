// Hints from the game's own solver. H (a pad's X) once shows a ghost of both
// halves where the next move of a shortest solution from the board as it is
// now takes them, with the move's name; H again while the ghost shows makes
// that move; H held plays the solution on at two moves a second until it is
// let go, and any other key takes over. From a board with no way to win, the
// hint says how many moves to undo. The search runs a slice at a time, a few
// milliseconds an update, so it never holds a frame, and gives up at a budget,
// which the hint then says. An entity (TAG_HINT) of the level.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"
#include "rules/solver.h"

#include <cstdint>
#include <string>

constexpr EntityTag TAG_HINT = 12;
// Boards looked at per update, and in all for one question.
constexpr uint64_t HINT_SLICE = 1500;
constexpr uint64_t HINT_BUDGET = 400'000;
constexpr float HINT_HOLD_MS = 400.0f;   // H held this long plays on
constexpr float HINT_PLAY_MS = 500.0f;   // two moves a second

enum class HintState : uint8_t { Idle, Searching, Shown, Stuck, Unknown };

struct Hint {
    HintState state = HintState::Idle;
    bool show_when_found = false;  // a press asked for it: show it once found
    Board asked;                   // the board the hint is for
    Search search;
    std::string moves;             // a shortest solution from asked
    size_t undo_probe = 0;         // stuck: how many undos back the search looks now
    Board probe_board;
    float held_ms = 0;
    bool played_while_held = false;
    bool hold_broken = false;      // another key came during the hold
    Canvas* line = nullptr;        // the text it shows, when it shows one
    Canvas* ghosts[2] = {nullptr, nullptr};
};

void hint_add();
void hint_update(void* hint);
void hint_draw(void* hint);
void hint_free(void* hint);
// The hint key was let go with the board at rest: the move to make now (the
// shown hint's, at a second press), or CMD_NONE while the hint is looked for
// or shown for the first time.
Command hint_press(const Board& board);
// The board has changed by another command: what was shown goes.
void hint_forget();
// What the hint shows, for tests: its state and the move it would make.
HintState hint_state();
Command hint_move();
