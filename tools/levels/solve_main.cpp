// velmora-solve [--mash N] [--trace] LEVEL...: the shortest solution of each level under
// the game's rules, or the proof that there is none, with how often random key
// mashing wins it and whether one key pressed again and again does.
#include "level_io.h"
#include "level_sim.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Share of random sequences, four times as long as the shortest solution, that win.
double mash_win_rate(const LevelSim& sim, size_t shortest, int runs)
{
    return runs ? (double)sim_mash_wins(sim, 4 * shortest, runs, 12345) / runs : 0.0;
}

// Every move of a solution with where the halves end and the cues it played.
void trace(const LevelSim& sim, const std::string& moves)
{
    SimState state = sim.start;
    for (char move : moves) {
        std::vector<std::string> cues;
        SimOutcome outcome = sim_move(sim, state, move, &cues);
        printf("  %c  right (%d, %d)  left (%d, %d)  toggles %d ", move, state.ax, state.ay, state.bx, state.by,
               state.toggles);
        for (const std::string& cue : cues) printf(" %s", cue.c_str() + cue.rfind('/') + 1);
        printf("%s\n", outcome == SimOutcome::Won ? "  WON" : outcome == SimOutcome::Died ? "  DIED" : "");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int mash = 1000;
    bool tracing = false;
    int first = 1;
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
        fprintf(stderr, "usage: velmora-solve [--mash N] [--trace] LEVEL...\n");
        return 2;
    }
    int status = 0;
    for (int i = first; i < argc; i++) {
        std::vector<LevelRecord> records;
        std::string error;
        LevelSim sim;
        if (!load_level_records(argv[i], records, error) || !sim_init(sim, records)) {
            fprintf(stderr, "velmora-solve: %s\n", error.empty() ? "a level needs two heart records" : error.c_str());
            status = 1;
            continue;
        }
        SolveResult result = sim_solve(sim);
        if (!result.solvable) {
            printf("%s: no solution (%llu states)\n", argv[i], (unsigned long long)result.states);
            status = 1;
            continue;
        }
        char key = sim_one_key_win(sim);
        printf("%s: %zu moves %s (%llu states); mashing wins %.1f%%; one key wins: %c\n", argv[i],
               result.moves.size(), result.moves.c_str(), (unsigned long long)result.states,
               100.0 * mash_win_rate(sim, result.moves.size(), mash), key ? key : '-');
        if (tracing) trace(sim, result.moves);
    }
    return status;
}
