// velmora-levelsearch SEED.txt MIN_MOVES ITERATIONS [CHARS [MAX_MOVES [MIN_SLIDES]]]:
// a design aid. Starting
// from a level, changes one cell at a time (to one of CHARS, '.' included for
// floor) and keeps a change when the level stays solvable, no single key wins it,
// and its shortest solution does not get shorter (at the same length, it must not
// gain tiles, nor grow past MAX_MOVES); stops once the shortest solution has
// MIN_MOVES moves. With MIN_SLIDES, a level counts only when its solution rides a
// slide at least that often, so the idea a level is about stays in its solution. Prints the level it ends with. A designer then
// tidies the board by hand and checks it with velmora-solve.
#include "level_io.h"

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace {

struct Score {
    bool ok;
    size_t moves;
    size_t tiles;  // fewer is better at the same length: a board that reads at a glance
};

size_t tile_count(const LevelText& level)
{
    size_t n = 0;
    for (const std::string& row : level.grid)
        for (char c : row) n += c != level.floor && c != level.right && c != level.left;
    return n;
}

int min_slides = 0;

// How many moves of a solution play the slide cue.
int slide_moves(const Board& start, const std::string& moves)
{
    Board board = start;
    int rides = 0;
    for (char move : moves) {
        StepResult step = board_step(board, command_of_letter(move));
        board = step.board;
        bool rode = false;
        for (const StepBeat& beat : step.beats)
            for (uint8_t i = 0; i < beat.cue_count; i++) rode = rode || beat.cues[i] == Cue::Slide;
        rides += rode;
    }
    return rides;
}

Score score(const LevelText& level)
{
    Board sim;
    if (!board_of_records(level_text_records(level), sim)) return {false, 0, 0};
    SolveResult result = solve(sim, 200'000);
    if (!result.solvable) return {false, 0, 0};
    if (min_slides > 0 && slide_moves(sim, result.moves) < min_slides) return {false, 0, 0};
    if (one_key_win(sim)) return {false, 0, 0};
    return {true, result.moves.size(), tile_count(level)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: velmora-levelsearch SEED.txt MIN_MOVES ITERATIONS [CHARS [MAX_MOVES [MIN_SLIDES]]]\n");
        return 2;
    }
    std::string text, error;
    LevelText level;
    if (!read_level_text(argv[1], text, error) || !level_text_parse(text, level, error)) {
        fprintf(stderr, "velmora-levelsearch: %s\n", error.c_str());
        return 1;
    }
    size_t goal = (size_t)atoi(argv[2]);
    int iterations = atoi(argv[3]);
    std::string chars = argc > 4 ? argv[4] : ".#=>^+oux";
    size_t most = argc > 5 ? (size_t)atoi(argv[5]) : SIZE_MAX;
    min_slides = argc > 6 ? atoi(argv[6]) : 0;
    std::mt19937 random(7);
    Score best = score(level);
    fprintf(stderr, "seed: %s, %zu moves\n", best.ok ? "ok" : "not ok", best.moves);
    for (int i = 0; i < iterations && best.moves < goal; i++) {
        LevelText trial = level;
        size_t row = random() % BOARD_SIZE, col = random() % BOARD_SIZE;
        char& cell = trial.grid[row][col];
        if (cell == trial.right || cell == trial.left) continue;
        cell = chars[random() % chars.size()];
        Score s = score(trial);
        bool better = s.moves > best.moves || (s.moves == best.moves && s.tiles <= best.tiles);
        if (s.ok && s.moves <= most && (!best.ok || better)) {
            if (s.moves > best.moves) fprintf(stderr, "iteration %d: %zu moves\n", i, s.moves);
            level = trial;
            best = s;
        }
    }
    printf("grid\n");
    for (const std::string& row : level.grid) printf("%s\n", row.c_str());
    return best.ok ? 0 : 1;
}
