// The exact solver of the rules: breadth-first over boards at rest, so the first
// win found is a shortest one. It holds at most a budget of boards and says when
// the budget ran out, so the game can run it as the tools do.
#pragma once

#include "rules/step.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The four moves, by the letters a solution is written in.
constexpr char SOLUTION_MOVES[] = {'L', 'R', 'U', 'D'};

struct SolveResult {
    bool solvable = false;
    std::string moves;       // a shortest winning sequence
    uint64_t states = 0;     // boards at rest reached
    bool out_of_budget = false;  // stopped at the budget: neither proof nor solution
};

SolveResult solve(const Board& start, uint64_t max_states = 2'000'000);

// Plays moves from a board; the outcome of the last move played (a win or a
// death ends the run early), and how many were played.
Outcome play_moves(const Board& start, const std::string& moves, size_t* played = nullptr, Board* end = nullptr);
// The key that wins the level when pressed again and again (presses times), or 0.
char one_key_win(const Board& start, size_t presses = 60);
// How many of runs random key sequences of the given length win, from a seed.
int mash_wins(const Board& start, size_t length, int runs, uint32_t seed);
