// The seven shipped levels: each is solved under the game's rules, and the whole
// game is then played from the first start to the exit by those solutions, in
// the real program on the headless host.
#include "level_io.h"
#include "level_sim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int LEVELS = 7;

LevelSim shipped(int n)
{
    std::vector<LevelRecord> records;
    std::string error;
    std::string path = std::string(VELMORA_CONTENT_DIR) + "/levels/level" + std::to_string(n) + ".txt";
    EXPECT_TRUE(load_level_records(path, records, error)) << error;
    LevelSim sim;
    EXPECT_TRUE(sim_init(sim, records)) << path;
    return sim;
}

// The shortest solutions, found once for every test here.
const std::vector<std::string>& solutions()
{
    static std::vector<std::string> found;
    if (found.empty()) {
        for (int n = 1; n <= LEVELS; n++) {
            SolveResult result = sim_solve(shipped(n));
            EXPECT_TRUE(result.solvable) << "level " << n;
            found.push_back(result.moves);
        }
    }
    return found;
}

TEST(ShippedLevels, GrowFromAShortFirstLevelToALongLastOne)
{
    const std::vector<std::string>& moves = solutions();
    ASSERT_EQ(moves.size(), (size_t)LEVELS);
    EXPECT_LE(moves[0].size(), 6u) << "level 1";
    EXPECT_GE(moves[LEVELS - 1].size(), 18u) << "level 7";
    for (int n = 1; n < LEVELS; n++)
        EXPECT_GT(moves[n].size(), moves[n - 1].size()) << "level " << n + 1 << " after level " << n;
}

TEST(ShippedLevels, NoneFallsToOneKeyOrToMashing)
{
    const std::vector<std::string>& moves = solutions();
    for (int n = 1; n <= LEVELS; n++) {
        LevelSim sim = shipped(n);
        char key = sim_one_key_win(sim);
        EXPECT_EQ(key, 0) << "level " << n << " falls to " << key;
        if (n < 3) continue;
        int wins = sim_mash_wins(sim, 4 * moves[n - 1].size(), 1000, 2026);
        EXPECT_LE(wins, 50) << "level " << n << ": " << wins << " of 1000 random sequences win";
    }
}

// Random play that dies: every death is on a tile drawn as deadly when it
// happens, the fixed spikes (17) or raised toggling spikes (15), never on
// lowered ones, so a careful player always sees it coming.
TEST(ShippedLevels, AHalfDiesOnlyOnSpikesDrawnAsDeadly)
{
    std::mt19937 random(7);
    int deaths = 0;
    for (int n = 1; n <= LEVELS; n++) {
        LevelSim sim = shipped(n);
        for (int run = 0; run < 200; run++) {
            SimState state = sim.start;
            for (int step = 0; step < 40; step++) {
                uint8_t tile = 0;
                SimOutcome outcome = sim_move(sim, state, SIM_MOVES[random() % 4], nullptr, &tile);
                if (outcome == SimOutcome::Died) {
                    deaths++;
                    EXPECT_TRUE(tile == 15 || tile == 17) << "level " << n << ": died on tile " << (int)tile;
                }
                if (outcome != SimOutcome::Resting) break;
            }
        }
    }
    EXPECT_GT(deaths, 0) << "random play does die somewhere";
}

std::string key_name(char move)
{
    switch (move) {
    case 'L': return "left";
    case 'R': return "right";
    case 'U': return "up";
    default: return "down";
    }
}

TEST(Playthrough, TheWholeGameByTheSolutionsFromTheFirstStartToTheExit)
{
    fs::path dir = fs::temp_directory_path() / ("velmora-playthrough-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    for (const fs::path& part : fs::directory_iterator(VELMORA_BUILT_ASSETS))
        fs::create_directory_symlink(part, dir / "assets" / part.filename());

    std::ofstream script(dir / "script.txt");
    for (int n = 1; n <= LEVELS; n++) {
        script << "until level " << n << "\n";
        for (char move : solutions()[n - 1]) script << "until rest\n+1 key " << key_name(move) << "\n";
    }
    script.close();

    std::string command = "cd '" + dir.string() + "' && VELMORA_DATA_DIR=. VELMORA_STATE_DIR=state '" +
                          VELMORA_HEADLESS_CLI + "' --frames 0 --script script.txt --log log.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(fs::is_directory(dir / "state")) << "the state folder is made where it is named";
    EXPECT_FALSE(fs::exists(dir / "state" / "state.dat")) << "no progress file is left behind";

    // The course of the game, as the log tells it: scenes, wins and the cues
    // that go with them (walls and slides along the way are left out).
    std::vector<std::string> course;
    std::ifstream log(dir / "log.txt");
    for (std::string line; std::getline(log, line);) {
        std::string event = line.substr(line.find(' ') + 1);
        if (event == "intro" || event == "win" || event == "death" || event == "ending" || event == "quit" ||
            event.rfind("level ", 0) == 0 || event == "stop quit" || event == "exit" ||
            (event.rfind("sound ", 0) == 0 && event.find("wall") == std::string::npos &&
             event.find("slide") == std::string::npos))
            course.push_back(event);
    }
    std::vector<std::string> want = {"intro", "sound assets/sounds/start.wav"};
    for (int n = 1; n <= LEVELS; n++) {
        want.insert(want.end(), {"sound assets/sounds/move.wav", "level " + std::to_string(n), "win",
                                 "sound assets/sounds/win.wav"});
    }
    want.insert(want.end(), {"ending", "sound assets/sounds/end.wav", "quit", "stop quit", "exit"});
    EXPECT_EQ(course, want);
    fs::remove_all(dir);
}

}  // namespace
