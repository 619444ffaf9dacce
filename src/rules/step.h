// One step of the rules: a command on a board at rest gives the next board at
// rest, and how it got there, for the game to show. Pure: no time, no pictures,
// no sound; the same board and command always give the same result.
//
// A move goes in beats. At the first, both halves try the direction: a half
// whose next cell (after the wrap) holds a wall stays, the other glides one
// cell. Each later beat follows from the one before, as the game shows them:
//   Start   the beat the halves' glides begin (the key's release, or a push)
//   Glide   the first moment of those glides
//   Reach   the gliding halves have reached their next cells, not yet wrapped
//   End     they have come to rest there (wrapped)
//   Pause   a beat with nothing gliding, after one that started nothing
// At every beat the rules look once, in this order: halves on one cell win;
// else a started move with two or more attempts since the last toggle switches
// the spikes; else, with both halves at rest, a deadly cell under a half kills
// it, and a slide under a half pushes it on in its last direction (if the
// slide goes along it), which is a new attempt and may start new glides. The
// move is over at the first beat that changes nothing.
#pragma once

#include "rules/board.h"

#include <cstdint>
#include <vector>

// What the player asks for; the rules answer the moves, the game the rest.
enum Command : uint8_t {
    CMD_NONE = 0,
    CMD_LEFT = DIR_LEFT,
    CMD_RIGHT = DIR_RIGHT,
    CMD_UP = DIR_UP,
    CMD_DOWN = DIR_DOWN,
    CMD_UNDO,
    CMD_REDO,
    CMD_HINT,
    CMD_RESTART,
    CMD_CONFIRM,  // Enter or Space: take a menu line; in a level, open the menu
    CMD_BACK,     // the menu's way back
    CMD_MUTE,
    CMD_QUIT,
};

constexpr bool command_is_move(Command c) { return c >= CMD_LEFT && c <= CMD_DOWN; }
// The letter a solution or a kept attempt writes a move in, and back.
char command_letter(Command c);
Command command_of_letter(char letter);

enum class Beat : uint8_t { Start, Glide, Reach, End, Pause };
enum class Cue : uint8_t { Wall, Slide, Win, Died };
enum class Outcome : uint8_t { Rest, Won, Died };

struct StepBeat {
    Beat beat = Beat::Start;
    bool toggle = false;        // the spikes switch at this beat
    bool glides[2] = {};        // the halves whose glide starts here (Start only)
    Cell from[2] = {};          // where each half stands at this beat
    Cell to[2] = {};            // where a starting glide ends, before the wrap
    uint8_t cue_count = 0;
    Cue cues[4] = {};           // played at this beat, in order
};

struct StepResult {
    Board board;                // after the move; at a win or a death, as it stood then
    Outcome outcome = Outcome::Rest;
    bool counted = false;       // a move for the card and undo: a half started, or a toggle is due
    uint8_t dead_half = 0;      // at a death: which half (0 the right), on which cell
    Cell where = {};            // at a win: the cell they met on; at a death: the dead half's
    uint8_t death_tile = 0;     // at a death: the number the deadly cell showed
    std::vector<StepBeat> beats;  // every beat in order; the last one decided the outcome
};

// A move that never settles (a ring of slides) is lost after this many beats.
constexpr int STEP_BEAT_LIMIT = 400;

// The next board for a move command; any other command, or a board without
// exactly two halves, changes nothing (a result at rest with no beats).
StepResult board_step(const Board& board, Command command);
// The same without the beats, for searches: the next board and the outcome.
Outcome board_next(const Board& board, Command command, Board& next);
