// The rules' hot paths: one move of board_step on every shipped level (beside
// the floor of copying the board it returns), the solver's boards a second,
// and keeping the attempt after a move (beside a plain write of the same bytes).
#include "game/state.h"
#include "level_io.h"

#include "core/files.h"
#include "core/platform.h"
#include "game/front/attempt.h"
#include "game/board/hint.h"
#include "game/board/history.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Level {
    Board start;
    std::string moves;
};

const std::vector<Level>& shipped()
{
    static std::vector<Level> levels;
    if (levels.empty()) {
        for (int n = 1; n <= 7; n++) {
            Level level;
            std::string error;
            std::string path = std::string(VELMORA_BENCH_CONTENT) + "/levels/level" + std::to_string(n) + ".txt";
            if (!load_level_board(path, level.start, error)) continue;
            level.moves = solve(level.start).moves;
            levels.push_back(level);
        }
    }
    return levels;
}

// Every move of the level's solution, from the board before it, in turn.
void BM_BoardStep(benchmark::State& state)
{
    const Level& level = shipped()[(size_t)state.range(0)];
    std::vector<Board> before;
    Board board = level.start;
    for (char move : level.moves) {
        before.push_back(board);
        board_next(board, command_of_letter(move), board);
    }
    size_t i = 0;
    for (auto _ : state) {
        StepResult step = board_step(before[i], command_of_letter(level.moves[i]));
        benchmark::DoNotOptimize(step);
        i = (i + 1) % before.size();
    }
    state.SetLabel("level " + std::to_string(state.range(0) + 1));
}
BENCHMARK(BM_BoardStep)->DenseRange(0, 6);

// The anchor: the board copied out, as every step returns one.
void BM_BoardCopy(benchmark::State& state)
{
    Board board = shipped()[6].start;
    for (auto _ : state) {
        Board copy = board;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoardCopy);

void BM_Solve(benchmark::State& state)
{
    const Level& level = shipped()[(size_t)state.range(0)];
    uint64_t states = 0;
    for (auto _ : state) states += solve(level.start).states;
    state.counters["states/s"] = benchmark::Counter((double)states, benchmark::Counter::kIsRate);
    state.SetLabel("level " + std::to_string(state.range(0) + 1));
}
BENCHMARK(BM_Solve)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The hint's question at its hardest on each level: every board a player can
// reach asks the search for at most the boards reachable from the start, so a
// search that looks at all of them (a win does not stop it) bounds the worst
// board's answer. The game takes it a slice an update (the hint's slice).
void BM_HintWorstBoard(benchmark::State& state)
{
    const Level& level = shipped()[(size_t)state.range(0)];
    uint64_t boards = 0;
    for (auto _ : state) {
        Search search;
        search.begin(level.start, HINT_BUDGET, true);
        while (!search.step(HINT_SLICE)) {
        }
        boards = search.result().states;
        if (search.result().out_of_budget) state.SkipWithError("over the hint's budget");
    }
    state.counters["boards"] = (double)boards;
    state.counters["budget"] = (double)HINT_BUDGET;
    state.SetLabel("level " + std::to_string(state.range(0) + 1));
}
BENCHMARK(BM_HintWorstBoard)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A folder of the benchmark's own for the files it writes.
std::string bench_folder()
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmora-bench-rules";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The attempt after a move of level 7's solution, whole or not at all.
void BM_AttemptSave(benchmark::State& state)
{
    std::string dir = bench_folder();
    PlatformServices services = platform();
    static std::string folder;
    folder = dir;
    services.user_file = [](const char* name) { return folder + "/" + name; };
    platform_install(services);
    history_reset();
    history_level_begin(7, false);
    game.history.log = shipped()[6].moves;
    for (auto _ : state) attempt_save();
    history_reset();
    platform_install(platform_defaults());
}
BENCHMARK(BM_AttemptSave);

// The anchor: the same bytes written in place with stdio, with no temporary
// file, rename or flush.
void BM_PlainWrite(benchmark::State& state)
{
    std::string path = bench_folder() + "/plain.txt";
    std::string text = attempt_text(KeptAttempt{7, shipped()[6].moves});
    for (auto _ : state) {
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
}
BENCHMARK(BM_PlainWrite);

}  // namespace
