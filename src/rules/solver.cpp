// Breadth-first search over boards at rest.
#include "rules/solver.h"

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
    // Seven values of one byte each fill 56 of the 64 bits, so different states cannot share a
    // key. The cast through uint8_t keeps a negative coordinate from sign-extending over its
    // neighbours.
    for (uint64_t v : {(uint64_t)(uint8_t)b.halves[0].x, (uint64_t)(uint8_t)b.halves[0].y,
                       (uint64_t)(uint8_t)b.halves[1].x, (uint64_t)(uint8_t)b.halves[1].y, (uint64_t)b.spikes,
                       (uint64_t)b.moved_flag, attempts})
        key = key << 8 | v;
    return key;
}

Command move_of(char letter) { return command_of_letter(letter); }

}  // namespace

void Search::begin(const Board& start, uint64_t max_states, bool every_board)
{
    exhaustive = every_board;
    nodes.clear();
    seen.clear();
    next = 0;
    budget = max_states;
    answer = SolveResult{};
    finished = start.half_count != 2;
    if (finished) return;
    tiles = start;
    // The start is node 0 and its own parent, the index where the walk back from a win stops.
    nodes.push_back(Node::of(0, 0, start));
    seen.emplace(search_key(start), 0);
}

bool Search::step(uint64_t boards)
{
    for (uint64_t looked = 0; !finished && looked < boards; looked++) {
        if (next >= nodes.size()) {
            finished = true;  // every board reached, none wins: a proof
            break;
        }
        // Tested once per board looked at, and each adds at most four, so seen can pass the budget
        // by up to four. An empty queue is tested first, so a search that has run dry still counts
        // as a proof.
        if (seen.size() > budget) {
            answer.out_of_budget = true;
            finished = true;
            break;
        }
        uint32_t here = (uint32_t)next++;
        Board board = tiles;
        // Node is read by index and copied out, since push_back below may move the vector's
        // storage.
        nodes[here].into(board);
        for (char letter : SOLUTION_MOVES) {
            Board after;
            Outcome outcome = board_next(board, command_of_letter(letter), after);
            if (outcome == Outcome::Died) continue;
            if (outcome == Outcome::Won && exhaustive) {
                answer.solvable = true;
                continue;
            }
            if (outcome == Outcome::Won) {
                std::string moves(1, letter);
                // Parents are walked from the last board back, so each move goes in front: R wins
                // after L, U, and the text grows "R", "UR", "LUR".
                for (uint32_t k = here; k != 0; k = nodes[k].parent) moves.insert(moves.begin(), nodes[k].move);
                answer.solvable = true;
                answer.moves = moves;
                finished = true;
                break;
            }
            // The index stored is the one push_back is about to fill. A key already present keeps
            // its earlier node, which no later path can beat in length.
            if (!seen.emplace(search_key(after), (uint32_t)nodes.size()).second) continue;
            nodes.push_back(Node::of(here, letter, after));
        }
    }
    answer.states = seen.size();
    return finished;
}

SolveResult solve(const Board& start, uint64_t max_states)
{
    Search search;
    search.begin(start, max_states);
    search.step(UINT64_MAX);
    return search.result();
}

Outcome play_moves(const Board& start, const std::string& moves, size_t* played, Board* end)
{
    Board board = start;
    Outcome outcome = Outcome::Rest;
    size_t i = 0;
    // The move that wins or dies is counted in i too. A letter that is no move leaves the board as
    // it is, but still counts.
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
        // Every run draws its full length before playing, so the sequences depend on the seed and
        // length alone, not on the board.
        for (size_t i = 0; i < length; i++) moves += SOLUTION_MOVES[random() % 4];
        wins += play_moves(start, moves) == Outcome::Won;
    }
    return wins;
}
