// Breadth-first search over boards at rest.
#include "rules/solver.h"

#include <queue>
#include <random>
#include <unordered_map>

namespace {

// Two boards no key can tell apart share one search node: the tiles never
// change, the moves made do not matter, and any count of attempts from two on
// lets the next started move toggle the spikes.
uint64_t search_key(const Board& b)
{
    uint64_t attempts = b.move_attempts > 2 ? 2 : b.move_attempts;
    uint64_t key = 0;
    for (uint64_t v : {(uint64_t)(uint8_t)b.halves[0].x, (uint64_t)(uint8_t)b.halves[0].y,
                       (uint64_t)(uint8_t)b.halves[1].x, (uint64_t)(uint8_t)b.halves[1].y, (uint64_t)b.spikes,
                       (uint64_t)b.moved_flag, attempts})
        key = key << 8 | v;
    return key;
}

Command move_of(char letter) { return command_of_letter(letter); }

struct Node {
    uint64_t parent;
    char move;
    Board board;  // the board reached first with this key, exactly
};

}  // namespace

SolveResult solve(const Board& start, uint64_t max_states)
{
    SolveResult result;
    if (start.half_count != 2) return result;
    std::unordered_map<uint64_t, Node> seen;
    std::queue<uint64_t> frontier;
    uint64_t root = search_key(start);
    seen.emplace(root, Node{root, 0, start});
    frontier.push(root);
    while (!frontier.empty()) {
        if (seen.size() > max_states) {
            result.out_of_budget = true;
            break;
        }
        uint64_t here = frontier.front();
        frontier.pop();
        for (char letter : SOLUTION_MOVES) {
            Board next;
            Outcome outcome = board_next(seen.at(here).board, move_of(letter), next);
            if (outcome == Outcome::Died) continue;
            if (outcome == Outcome::Won) {
                std::string moves(1, letter);
                for (uint64_t k = here; k != root;) {
                    const Node& node = seen.at(k);
                    moves.insert(moves.begin(), node.move);
                    k = node.parent;
                }
                result.solvable = true;
                result.moves = moves;
                result.states = seen.size();
                return result;
            }
            uint64_t key = search_key(next);
            if (seen.count(key)) continue;
            seen.emplace(key, Node{here, letter, next});
            frontier.push(key);
        }
    }
    result.states = seen.size();
    return result;
}

Outcome play_moves(const Board& start, const std::string& moves, size_t* played, Board* end)
{
    Board board = start;
    Outcome outcome = Outcome::Rest;
    size_t i = 0;
    while (i < moves.size() && outcome == Outcome::Rest) {
        Board next;
        outcome = board_next(board, move_of(moves[i++]), next);
        board = next;
    }
    if (played) *played = i;
    if (end) *end = board;
    return outcome;
}

char one_key_win(const Board& start, size_t presses)
{
    for (char move : SOLUTION_MOVES)
        if (play_moves(start, std::string(presses, move)) == Outcome::Won) return move;
    return 0;
}

int mash_wins(const Board& start, size_t length, int runs, uint32_t seed)
{
    std::mt19937 random(seed);
    int wins = 0;
    for (int run = 0; run < runs; run++) {
        std::string moves;
        for (size_t i = 0; i < length; i++) moves += SOLUTION_MOVES[random() % 4];
        wins += play_moves(start, moves) == Outcome::Won;
    }
    return wins;
}
