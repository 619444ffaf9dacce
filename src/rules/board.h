// The board as a value: the 11 x 11 cells and what lies on each, where the two
// halves stand, the toggling spikes' phase, the counters the toggle rule keeps
// between moves, and the moves made. Plain data, copied freely: the game, its
// undo, the kept attempt and the solver all hold boards, never pieces.
#pragma once

#include "rules/level_file.h"
#include "rules/tile_table.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr uint32_t BOARD_SIZE = 11;  // cells per side
constexpr int BOARD_EDGE = 5;    // cells run from -5 to 5 on both axes, y upwards
constexpr size_t BOARD_CELLS = BOARD_SIZE * BOARD_SIZE;

enum : uint8_t {
    DIR_NONE = 0,
    DIR_LEFT = 1,
    DIR_RIGHT = 2,
    DIR_UP = 3,
    DIR_DOWN = 4,
};

struct Cell {
    int8_t x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

// A cell one step away in a direction, not yet wrapped: it may lie one cell
// beyond the edge, where a gliding half goes before it comes in at the far side.
Cell cell_step(Cell c, uint8_t direction);
// A cell beyond an edge comes back in at the far one (6 -> -5, -6 -> 5).
Cell cell_wrap(Cell c);
bool cell_on_board(Cell c);
// Cells in reading order (from the top-left, row by row), the order of the
// level files' records.
int cell_index(Cell c);

struct Board {
    std::array<TileKind, BOARD_CELLS> tiles{};  // by cell_index
    Cell halves[2] = {};      // the right half, the first heart record, then the left
    uint8_t half_count = 0;   // the rules decide nothing unless there are two
    // Spikes toggled: 0 not yet, 1 an odd number of times, 2 an even number > 0.
    uint8_t spikes = 0;
    // The toggle rule: a move that started sets the flag, every attempt of
    // either half (started or blocked) counts, in one byte that wraps; a toggle
    // clears both.
    uint8_t moved_flag = 0;
    uint8_t move_attempts = 0;
    uint16_t moves = 0;       // of the attempt, as the card shows them

    bool operator==(const Board&) const = default;
};

// From records in board coordinates (level_to_board): the first heart record is
// the right half, the last later one the left half; a cell named twice keeps a
// wall if either record is one, else the later record.
Board board_from_records(const LevelRecord* records, uint32_t count);
Board board_from_level(const LevelData& level);

TileKind board_tile(const Board& board, Cell c);
// A toggling cell shows the other number after an odd count of toggles.
bool board_spikes_swapped(const Board& board);
bool board_blocks(const Board& board, Cell c);
bool board_deadly(const Board& board, Cell c);
// The tile number a cell shows now (a toggling one swaps 15 and 16), 0 for floor.
uint8_t board_shown_number(const Board& board, Cell c);
