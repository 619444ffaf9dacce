// One history of the level being played: the boards before each move that
// counted (undo), the board at the last rest, and the attempt's commands since
// the level's start, which is what the kept attempt writes and replays. It
// belongs to one level and outlives a death's restart and the restart key, so
// undo after either puts the board back as it stood before the fatal move or
// the restart. A new level forgets it.
#pragma once

#include "rules/step.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct History {
    uint8_t level = 0;
    std::vector<Board> undo;   // newest last
    std::vector<Board> redo;   // what undo took back, until the next move; newest last
    Board rest;                // the board at the last rest of the attempt
    bool has_rest = false;
    uint16_t hints = 0;        // hints shown in the attempt
    std::string log;           // the attempt's moves, undos (Z), redos (Y) and restarts (X), in order
};


// Called by each level start. A new level number forgets the history; the same
// level again after the restart key first keeps the board as it stood.
void history_level_begin(uint8_t level, bool restart_by_hand);
// Forgets everything, as a new game does.
void history_reset();
size_t history_size();

// The board at rest, as the player sees it.
void history_note_rest(const Board& board);
// A move command was played from board: kept for undo if it counted.
void history_moved(const Board& before, Command move, bool counted);
// One step back from the board now: the board before the last move that
// counted; false with nothing to undo.
bool history_undo(const Board& now, Board& board);
// What the last undo took back, until a move is made; false with nothing to redo.
bool history_redo(const Board& now, Board& board);

// Plays a log of commands (as game.history.log holds them) from a level's first
// board into history, as the player played them: the board it ends on, at rest.
// False, with history untouched, when the log holds anything else than moves,
// undos, redos and restarts, or a move that wins: a kept attempt never holds a win.
bool history_replay(uint8_t level, const Board& start, const std::string& log, Board& board);
// The moves from the level's first board to where the log leaves it, what undo
// took back left out: the replay of a win.
std::string history_path(const Board& start, const std::string& log);
