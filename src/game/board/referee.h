// The referee, an invisible entity
// (TAG_REFEREE) that holds the level's board and shows its moves: it takes the
// player's commands, one after another in the order they came, asks the rules
// for each move's result (rules/step.h), and sends the halves, the spikes'
// pictures, the cues and the outcome out beat by beat, on the frames where the
// game has always shown them. A win hands over to the repair (repair.h). A death
// breaks the half that died for HEART_CRACK_MS before the curtain closes; any
// key of the level closes it at once.
#pragma once

#include "game/board/tags.h"
#include "core/types.h"
#include "graphics/anim.h"
#include "graphics/canvas.h"
#include "rules/step.h"

#include <cstdint>
#include <string>

// Commands that come while a move is shown wait, first in first out, this many
// at the most; a death, a win or the restart key forgets them.
constexpr uint8_t COMMAND_QUEUE_LIMIT = 8;

struct Referee {
    Board start;          // the level's first board
    Board board;          // at rest, or as it stood when the move being shown began
    StepResult step;      // the move being shown
    size_t next_beat;     // of step; equal to its beats' count when none is shown
    uint64_t passes;      // updates so far, to space the beats
    uint64_t last_beat_pass;
    uint8_t shown_spikes;  // the spikes as the pictures show them at this moment
    // The level's death has been declared: one died cue and one closing curtain
    // per level start; the halves answer no key from then on, so undo after
    // the restart finds the board as it stood before the fatal move.
    bool death_declared;
    // After a death the dying half breaks (heart.h) before the curtain
    // closes; any key closes it at once.
    uint8_t dead_half;
    bool death_curtain;
    uint8_t queued;
    Command queue[COMMAND_QUEUE_LIMIT];
    // What the tiles were last told to show (tiles.h): told once the referee
    // is added, and again whenever either half of it changes.
    bool tiles_told;
    bool tiles_swapped;
    bool tiles_rest;
};

// The board of the level as it starts; the halves already placed as pieces in
// pool order (the right half first).
void referee_add(const Board& board);
void referee_update(void* referee);
// The board at rest as the player sees it, or null without a referee.
const Board* referee_board();
// Puts a board at rest on the pieces: the halves, the spikes, the card's moves.
void referee_show_board(const Board& board);
// The spikes' pictures stand swapped (an odd number of toggles shown so far).
bool referee_spikes_swapped();
// Halves on the board, none of them moving, and no death declared: the moment
// the next command moves them.
bool hearts_rest();
// A move is being shown.
bool referee_showing();
// A command for the board, as if a key had asked for it (the hint's moves).
void referee_push(Command command);

// The words for a win of so many moves on a level of that par (0: none known).
std::string win_line(uint16_t moves, uint16_t par);
