// velmora-solve [--mash N] [--trace] LEVEL...: the shortest solution of each level under
// the game's rules, or the proof that there is none, with how often random key
// mashing wins it and whether one key pressed again and again does.
// velmora-solve --code LEVEL: the level's code, for players to pass around; a level
// that cannot be won has none (exit 2).
#include "level_io.h"
#include "rules/code.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Share of random sequences, four times as long as the shortest solution, that win.
double mash_win_rate(const Board& start, size_t shortest, int runs)
{
    return runs ? (double)mash_wins(start, 4 * shortest, runs, 12345) / runs : 0.0;
}

const char* cue_name(Cue cue)
{
    static const char* const NAMES[] = {"wall.wav", "slide.wav", "win.wav", "died.wav"};
    return NAMES[(int)cue];
}

// Every move of a solution with where the halves end and the cues it played.
void trace(const Board& start, const std::string& moves)
{
    Board board = start;
    for (char move : moves) {
        StepResult step = board_step(board, command_of_letter(move));
        board = step.board;
        printf("  %c  right (%d, %d)  left (%d, %d)  toggles %d ", move, board.halves[0].x, board.halves[0].y,
               board.halves[1].x, board.halves[1].y, board.spikes);
        for (const StepBeat& beat : step.beats)
            for (uint8_t i = 0; i < beat.cue_count; i++) printf(" %s", cue_name(beat.cues[i]));
        printf("%s\n", step.outcome == Outcome::Won ? "  WON" : step.outcome == Outcome::Died ? "  DIED" : "");
    }
}

// The code of a level file, once it is proven winnable.
int print_code(const char* path)
{
    std::string text, error;
    LevelText level;
    Board board;
    if (!read_level_text(path, text, error) || !level_text_parse(text, level, error) ||
        !board_of_records(level_text_records(level), board)) {
        fprintf(stderr, "velmora-solve: %s\n", error.empty() ? "a level needs two heart records" : error.c_str());
        return 2;
    }
    if (!solve(board).solvable) {
        fprintf(stderr, "velmora-solve: %s cannot be won, so it has no code\n", path);
        return 2;
    }
    printf("%s\n", level_code(level).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int mash = 1000;
    bool tracing = false;
    int first = 1;
    if (argc == 3 && strcmp(argv[1], "--code") == 0) return print_code(argv[2]);
    while (first < argc && argv[first][0] == '-') {
        if (strcmp(argv[first], "--mash") == 0 && first + 1 < argc) {
            mash = atoi(argv[first + 1]);
            first += 2;
        } else if (strcmp(argv[first], "--trace") == 0) {
            tracing = true;
            first++;
        } else {
            break;
        }
    }
    if (first >= argc) {
        fprintf(stderr, "usage: velmora-solve [--mash N] [--trace] LEVEL...\n       velmora-solve --code LEVEL\n");
        return 2;
    }
    int status = 0;
    for (int i = first; i < argc; i++) {
        std::string error;
        Board sim;
        if (!load_level_board(argv[i], sim, error)) {
            fprintf(stderr, "velmora-solve: %s\n", error.c_str());
            status = 1;
            continue;
        }
        SolveResult result = solve(sim);
        if (!result.solvable) {
            printf("%s: no solution (%llu states)\n", argv[i], (unsigned long long)result.states);
            status = 1;
            continue;
        }
        char key = one_key_win(sim);
        printf("%s: %zu moves %s (%llu states); mashing wins %.1f%%; one key wins: %c\n", argv[i],
               result.moves.size(), result.moves.c_str(), (unsigned long long)result.states,
               100.0 * mash_win_rate(sim, result.moves.size(), mash), key ? key : '-');
        if (tracing) trace(sim, result.moves);
    }
    return status;
}
