// The exact solver of the rules: breadth-first over boards at rest, so the first
// win found is a shortest one. It holds at most a budget of boards and says when
// the budget ran out, so the game can run it as the tools do.
#pragma once

#include "rules/step.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The four moves, by the letters a solution is written in.
constexpr char SOLUTION_MOVES[] = {'L', 'R', 'U', 'D'};

struct SolveResult {
    bool solvable = false;
    std::string moves;       // a shortest winning sequence
    uint64_t states = 0;     // boards at rest reached
    bool out_of_budget = false;  // stopped at the budget: neither proof nor solution
};

SolveResult solve(const Board& start, uint64_t max_states = 2'000'000);

// The same search taken a slice at a time, so a game can run it across frames
// without holding one: begin, then step until it says it is done.
class Search {
public:
    // With every_board, a win does not end it: it looks at every board that
    // can be reached, the most any board on the way can ask of a search.
    void begin(const Board& start, uint64_t max_states, bool every_board = false);
    // Looks at up to this many boards; true once the search has its answer.
    bool step(uint64_t boards);
    bool done() const { return finished; }
    const SolveResult& result() const { return answer; }

private:
    // What differs between the boards of one search (the tiles never change):
    // the board reached first with a key, exactly.
    struct Node {
        uint32_t parent;
        char move;
        Cell halves[2];
        uint8_t spikes, moved_flag, move_attempts;
        uint16_t moves;

        static Node of(uint32_t parent, char move, const Board& b)
        {
            return Node{parent, move, {b.halves[0], b.halves[1]}, b.spikes, b.moved_flag, b.move_attempts, b.moves};
        }
        void into(Board& b) const
        {
            b.halves[0] = halves[0];
            b.halves[1] = halves[1];
            b.spikes = spikes;
            b.moved_flag = moved_flag;
            b.move_attempts = move_attempts;
            b.moves = moves;
        }
    };

    Board tiles;                                  // the start, whose tiles every board shares
    std::vector<Node> nodes;                      // every board reached, first in first out
    std::unordered_map<uint64_t, uint32_t> seen;  // search key -> node
    size_t next = 0;
    uint64_t budget = 0;
    bool finished = true;
    bool exhaustive = false;
    SolveResult answer;
};

// Plays moves from a board; the outcome of the last move played (a win or a
// death ends the run early), and how many were played.
Outcome play_moves(const Board& start, const std::string& moves, size_t* played = nullptr, Board* end = nullptr);
// The key that wins the level when pressed again and again (presses times), or 0.
char one_key_win(const Board& start, size_t presses = 60);
// How many of runs random key sequences of the given length win, from a seed.
int mash_wins(const Board& start, size_t length, int runs, uint32_t seed);
