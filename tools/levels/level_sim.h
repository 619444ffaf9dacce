// Plays a level move by move under the game's own rules: each move builds the
// board from the level's records into a fresh entity pool, puts the halves, the
// spikes and the move counters where the state says, releases one key, and runs
// update passes on a hand-driven 60 Hz clock until the board is at rest again,
// the halves meet, or one of them dies. The solver searches over these states.
#pragma once

#include "game/board.h"
#include "game/level.h"

#include <cstdint>
#include <string>
#include <vector>

// What the rules remember between two key releases.
struct SimState {
    int8_t ax, ay, bx, by;    // the right half (first heart record) and the left half
    uint8_t a_dir, b_dir;     // their last directions
    uint8_t toggles;          // spikes toggled 0 times, an odd number, or an even number > 0
    uint8_t moved_flag;
    uint8_t move_attempts;

    bool operator==(const SimState&) const = default;
};

enum class SimOutcome { Resting, Won, Died };

// The four moves, by the letters a solution is written in.
constexpr char SIM_MOVES[] = {'L', 'R', 'U', 'D'};

struct LevelSim {
    std::vector<LevelRecord> records;  // board coordinates, file order
    SimState start;
};

// From records in file coordinates; false unless the level has exactly two
// heart records.
bool sim_init(LevelSim& sim, const std::vector<LevelRecord>& file_records);
// One key release from a resting state. cues, when given, receives every sound
// the move played, in order; death_tile, the number of the deadly tile a half
// died on (as the board shows it at that moment).
SimOutcome sim_move(const LevelSim& sim, SimState& state, char move, std::vector<std::string>* cues = nullptr,
                    uint8_t* death_tile = nullptr);
// Plays moves from the start; the outcome of the last move played (a win or a
// death ends the run early).
SimOutcome sim_play(const LevelSim& sim, const std::string& moves, size_t* played = nullptr);

// The key that wins the level when pressed again and again (presses times), or 0.
char sim_one_key_win(const LevelSim& sim, size_t presses = 60);
// How many of runs random key sequences of the given length win, from a seed.
int sim_mash_wins(const LevelSim& sim, size_t length, int runs, uint32_t seed);

struct SolveResult {
    bool solvable;
    std::string moves;    // a shortest winning sequence
    uint64_t states;      // resting states explored
};
// Breadth-first over resting states; gives up past max_states.
SolveResult sim_solve(const LevelSim& sim, uint64_t max_states = 2'000'000);
