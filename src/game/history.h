// Undo: the board as it stood at rest before each move of the level, newest
// last, and the move count of the attempt under way. The history belongs to one
// level and lives for the whole program like current_level, so it survives a
// death's restart and the restart key: undo after either puts the board back
// as it stood before the fatal move or the restart. A new level forgets it.
#pragma once

#include "core/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TileState {
    uint8_t number;
    float source_x;  // the picture moves with a toggle
    bool deadly;
};

// Everything the rules remember between two key releases.
struct BoardState {
    Vec3 halves[2];          // pool order: the right half first
    uint8_t directions[2];   // their last directions
    uint8_t moved_flag;
    uint8_t move_attempts;
    uint16_t moves;          // of the attempt, as the card shows them
    std::vector<TileState> tiles;  // pool order
};

// The moves of the attempt under way: key releases that moved a half or
// switched the spikes. A release that only bumped both halves into walls does
// not count, as the shortest solutions never hold one.
extern uint16_t level_moves;
// Set by a level start: a level of the game is in play, so the history and
// the progress are kept. A tool that plays boards by hand (the solver) and the
// unit tests' boards keep neither.
extern bool level_in_play;

// Called by each level start. A new level number forgets the history; the same
// level again after the restart key first keeps the board as it stood.
void history_level_begin(uint8_t level, bool restart_by_hand);
// Forgets everything, as a new game does.
void history_reset();
size_t history_size();

// The board of the pool as it stands (two halves at most are kept).
BoardState board_capture();
// Puts the halves (at rest), the spikes and the counters back; tiles are
// matched by pool order, which a level build always repeats.
void board_restore(const BoardState& state);

// The first half calls these once per update pass while both halves rest: the
// board as the player sees it, then, when a key moves both, the board before
// the move. The referee, after both halves answered, keeps that board as a
// history entry if the release changed anything.
void history_note_rest();
void history_move_begins();
void history_move_answered();
// One step back; false with nothing to undo.
bool history_undo();
