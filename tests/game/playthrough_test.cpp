// The shipped levels, both sets: each is solved under the game's rules, and the
// whole game is then played from the first start through the ending and on
// through the second set to the exit by those solutions, in the real program on
// the headless host.
#include "game/state.h"
#include "game/board/tags.h"
#include "level_io.h"

#include "core/clock.h"
#include "core/input.h"
#include "core/engine.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/virtual_clock.h"
#include "game/assets.h"
#include "game/board/heart.h"
#include "game/board/level.h"
#include "game/board/referee.h"
#include "game/board/tiles.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The levels that ship and where the first set ends, as the built index lists
// them: what the game itself plays by.
const LevelIndex& shipped_index()
{
    static LevelIndex index;
    if (index.levels.empty()) {
        std::ifstream in(fs::path(VELMORA_BUILT_ASSETS) / "levels" / "levels.txt");
        std::string why;
        EXPECT_TRUE(level_index_parse(std::string(std::istreambuf_iterator<char>(in), {}), index, why)) << why;
    }
    return index;
}
int shipped_count() { return (int)shipped_index().levels.size(); }
int first_set_last()
{
    int last = 0;
    for (int n = 1; n <= shipped_count(); n++)
        if (shipped_index().levels[(size_t)n - 1].set == 1) last = n;
    return last;
}

// A shipped level: its records in board coordinates and its first board.
struct Shipped {
    std::vector<LevelRecord> records;
    Board start;
};

Shipped shipped(int n)
{
    Shipped level;
    std::string error;
    std::string path = std::string(VELMORA_BUILT_ASSETS) + "/levels/level" + std::to_string(n) + ".tx";
    EXPECT_TRUE(load_level_records(path, level.records, error)) << error;
    EXPECT_TRUE(board_of_records(level.records, level.start)) << path;
    LevelData data = {BOARD_SIZE, BOARD_SIZE, (uint16_t)level.records.size(), level.records.data()};
    level_to_board(&data);
    return level;
}

// The shortest solutions, found once per build by velmora-solve (one line per
// level, "-" for a level with none).
const std::vector<std::string>& solutions()
{
    static std::vector<std::string> found;
    if (found.empty()) {
        std::ifstream file(VELMORA_SHIPPED_SOLUTIONS);
        EXPECT_TRUE(file.good()) << "cannot read " << VELMORA_SHIPPED_SOLUTIONS;
        for (std::string line; std::getline(file, line);) found.push_back(line);
        EXPECT_EQ(found.size(), (size_t)shipped_count()) << VELMORA_SHIPPED_SOLUTIONS;
        for (size_t n = 0; n < found.size(); n++) EXPECT_NE(found[n], "-") << "level " << n + 1 << " has no solution";
        found.resize(shipped_count());
    }
    return found;
}

// Each set grows level by level; the first from a short first level, the
// second from about 12 to 40 or more, and the pars of all the levels together
// leave no wide gap.
TEST(ShippedLevels, EachSetGrowsAndTogetherTheyLeaveNoGapInThePars)
{
    const std::vector<std::string>& moves = solutions();
    ASSERT_EQ(moves.size(), (size_t)shipped_count());
    const int last = first_set_last();
    ASSERT_EQ(last, 7);
    ASSERT_GE(shipped_count(), 21);
    EXPECT_LE(moves[0].size(), 6u) << "level 1";
    EXPECT_GE(moves[last - 1].size(), 18u) << "level " << last;
    EXPECT_LE(moves[last].size(), 15u) << "level " << last + 1 << ", the second set's first";
    EXPECT_GE(moves[shipped_count() - 1].size(), 40u) << "level " << shipped_count();
    for (int n = 1; n < shipped_count(); n++) {
        if (n == last) continue;
        EXPECT_GT(moves[n].size(), moves[n - 1].size()) << "level " << n + 1 << " after level " << n;
    }
    std::vector<size_t> pars;
    for (const std::string& m : moves) pars.push_back(m.size());
    std::sort(pars.begin(), pars.end());
    for (size_t i = 1; i < pars.size(); i++) EXPECT_LE(pars[i] - pars[i - 1], 5u) << "no level between par " << pars[i - 1] << " and " << pars[i];
}

TEST(ShippedLevels, NoneFallsToOneKeyOrToMashing)
{
    const std::vector<std::string>& moves = solutions();
    for (int n = 1; n <= shipped_count(); n++) {
        Board start = shipped(n).start;
        char key = one_key_win(start);
        EXPECT_EQ(key, 0) << "level " << n << " falls to " << key;
        if (n < 3) continue;
        // The later sets are held to 2 %.
        int limit = n > first_set_last() ? 20 : 50;
        int wins = mash_wins(start, 4 * moves[n - 1].size(), 1000, 2026);
        EXPECT_LE(wins, limit) << "level " << n << ": " << wins << " of 1000 random sequences win";
    }
}

// Random play that dies: every death is on a tile drawn as deadly when it
// happens, the fixed spikes (17) or raised toggling spikes (15), never on
// lowered ones, so a careful player always sees it coming.
TEST(ShippedLevels, AHalfDiesOnlyOnSpikesDrawnAsDeadly)
{
    std::mt19937 random(7);
    int deaths = 0;
    for (int n = 1; n <= shipped_count(); n++) {
        Board start = shipped(n).start;
        for (int run = 0; run < 200; run++) {
            Board board = start;
            for (int move = 0; move < 40; move++) {
                StepResult step = board_step(board, command_of_letter(SOLUTION_MOVES[random() % 4]));
                board = step.board;
                if (step.outcome == Outcome::Died) {
                    deaths++;
                    uint8_t tile = step.death_tile;
                    EXPECT_TRUE(tile == 15 || tile == 17) << "level " << n << ": died on tile " << (int)tile;
                }
                if (step.outcome != Outcome::Rest) break;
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

// Moves that go wrong from the start: the shortest run of up to four that
// dies, where the level allows one, else one move that leaves the halves
// elsewhere.
struct WrongMoves {
    std::string moves;
    bool dies;
};
WrongMoves wrong_start(int n)
{
    Board start = shipped(n).start;
    for (size_t length = 1; length <= 4; length++) {
        for (int code = 0; code < (1 << (2 * length)); code++) {
            std::string moves;
            for (size_t i = 0; i < length; i++) moves += SOLUTION_MOVES[(code >> (2 * i)) & 3];
            size_t played = 0;
            if (play_moves(start, moves, &played) == Outcome::Died && played == length) return {moves, true};
        }
    }
    for (char move : SOLUTION_MOVES) {
        Board next;
        if (board_next(start, command_of_letter(move), next) != Outcome::Rest) continue;
        next.moves = start.moves;
        if (!(next == start)) return {std::string(1, move), false};
    }
    return {"", false};
}

// The run in dir (its options given, its sums in sums.txt) again, drawing at
// every frame whatever the game says of its rests: the picture at every frame
// must be the same, as what rests has nothing new to draw.
void expect_same_pictures_drawing_every_frame(const fs::path& dir, const std::string& options)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // What rests is a matter of the game's logic, which the default build
    // compares; under the sanitizers a second whole run adds only minutes.
    return;
#endif
#endif
    std::string every = "cd '" + dir.string() + "' && VELMORA_DATA_DIR=. VELMORA_STATE_DIR=state-drawn '" +
                        VELMORA_HEADLESS_CLI + "' " + options +
                        " --log log-drawn.txt --picture-sums sums-drawn.txt --draw-every-frame";
    int status = std::system(every.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::ifstream rested(dir / "sums.txt"), drawn(dir / "sums-drawn.txt");
    std::string a, b;
    size_t frames = 0;
    while (std::getline(rested, a) && std::getline(drawn, b) && a == b) frames++;
    EXPECT_TRUE(rested.eof() && !std::getline(drawn, b))
        << "the pictures part at frame " << frames << ": " << a << " against " << b;
    EXPECT_GT(frames, 1000u);
}

TEST(Playthrough, BothSetsFromTheFirstStartToTheExitWithAMistakeUndoneOnEveryLevel)
{
    fs::path dir = fs::temp_directory_path() / ("velmora-playthrough-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    for (const fs::path& part : fs::directory_iterator(VELMORA_BUILT_ASSETS))
        fs::create_directory_symlink(part, dir / "assets" / part.filename());

    std::ofstream script(dir / "script.txt");
    std::vector<WrongMoves> wrong;
    const int last = first_set_last();
    for (int n = 1; n <= shipped_count(); n++) {
        // The ending's last picture stays until a key; then the menu, where
        // level choice now offers the second set, open on its first level.
        if (n == last + 1)
            script << "until ending hold\n+120 key space\nuntil menu main 0\n+1 key down\n+1 key enter\n"
                      "until menu levels "
                   << n << "\n+1 key enter\n";
        wrong.push_back(wrong_start(n));
        ASSERT_FALSE(wrong.back().moves.empty()) << "level " << n << " has no wrong move";
        script << "until level " << n << "\n";
        // The first key after a while at rest, the halves beating.
        for (size_t i = 0; i < wrong.back().moves.size(); i++)
            script << "until rest\n+" << (i == 0 ? 150 : 1) << " key " << key_name(wrong.back().moves[i]) << "\n";
        // After a death the level starts again; undo then takes back the
        // fatal move, as it takes back any other, and so back to the start.
        if (wrong.back().dies) script << "until death\nuntil level " << n << "\n";
        for (size_t i = 0; i < wrong.back().moves.size(); i++) script << "until rest\n+" << (i == 0 ? 90 : 1) << " key z\n";
        for (char move : solutions()[n - 1]) script << "until rest\n+1 key " << key_name(move) << "\n";
    }
    // After the last level of the second set, the menu again, and Escape.
    script << "until menu main 0\n+5 key escape\n";
    script.close();

    std::string command = "cd '" + dir.string() + "' && VELMORA_DATA_DIR=. VELMORA_STATE_DIR=state '" +
                          VELMORA_HEADLESS_CLI + "' --frames 100000 --script script.txt --log log.txt" +
                          " --picture-sums sums.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    expect_same_pictures_drawing_every_frame(dir, "--frames 100000 --script script.txt");
    EXPECT_TRUE(fs::is_directory(dir / "state")) << "the state folder is made where it is named";
    EXPECT_FALSE(fs::exists(dir / "state" / "state.dat")) << "no level file is left behind";
    EXPECT_FALSE(fs::exists(dir / "state" / "attempt.txt")) << "every attempt was won, none is kept";

    // The course of the game, as the log tells it: scenes, wins and the cues
    // that go with them (walls and slides along the way are left out).
    std::vector<std::string> course;
    std::ifstream log(dir / "log.txt");
    for (std::string line; std::getline(log, line);) {
        std::string event = line.substr(line.find(' ') + 1);
        if (event == "intro" || event == "win" || event == "death" || event == "ending" || event == "quit" ||
            event == "ending hold" || event == "menu" ||
            event.rfind("level ", 0) == 0 || event == "stop quit" || event == "exit" ||
            (event.rfind("sound ", 0) == 0 && event.find("wall") == std::string::npos &&
             event.find("slide") == std::string::npos))
            course.push_back(event);
    }
    std::vector<std::string> want = {"intro", "sound assets/sounds/start.wav"};
    int deaths = 0;
    for (int n = 1; n <= shipped_count(); n++) {
        std::string level = "level " + std::to_string(n);
        // The ending, and in the menu the cue of the key down to level choice.
        if (n == last + 1)
            want.insert(want.end(), {"ending", "sound assets/sounds/end.wav", "ending hold", "menu",
                                     "sound assets/sounds/move.wav"});
        want.insert(want.end(), {"sound assets/sounds/move.wav", level});
        if (wrong[n - 1].dies) {
            want.insert(want.end(), {"death", "sound assets/sounds/died.wav", "sound assets/sounds/move.wav", level});
            deaths++;
        }
        want.insert(want.end(), wrong[n - 1].moves.size(), "sound assets/sounds/undo.wav");
        want.insert(want.end(), {"win", "sound assets/sounds/win.wav"});
    }
    want.insert(want.end(), {"menu", "stop quit", "exit"});
    EXPECT_EQ(course, want);
    EXPECT_GE(deaths, 2) << "the levels with spikes can be lost within four moves";

    // Every level was won at its par after the undo, and the progress says so.
    std::ifstream saved(dir / "state" / "progress.txt");
    std::string progress((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // Each level: won at par, with the undo (so not clean) and no hint.
    EXPECT_EQ(progress.rfind("velmora progress 2\nreached " + std::to_string(shipped_count()) + "\n", 0), 0u) << progress;
    for (int n = 1; n <= shipped_count(); n++) {
        std::string line = "level " + std::to_string(n) + " best " + std::to_string(solutions()[n - 1].size()) + " ";
        size_t at = progress.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << progress;
        std::string rest = progress.substr(at, progress.find('\n', at) - at);
        EXPECT_NE(rest.find(" undos " + std::to_string(wrong[n - 1].moves.size()) + " "), std::string::npos) << rest;
        EXPECT_NE(rest.find(" marks pu"), std::string::npos) << rest;
    }
    // Each thing of the board was explained once, in the order the levels bring them.
    EXPECT_NE(progress.find("\nseen wrap slide spikes toggle\n"), std::string::npos) << progress;
    fs::remove_all(dir);
}

// The run timer ticking on the card, and the menu's pages at rest, show at every
// frame what drawing every frame shows.
TEST(Playthrough, TheRunTimerAndTheMenuAtRestAsWhenEveryFrameIsDrawn)
{
    fs::path dir = fs::temp_directory_path() / ("velmora-rest-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_directory_symlink(VELMORA_BUILT_ASSETS, dir / "assets");
    std::ofstream(dir / "script.txt") << "until level 1\n+300 key left\nuntil rest\n+200 key enter\n"
                                         "+100 key down\n+100 key enter\n+150 key down\n+100 key backspace\n"
                                         "+100 key up\n+100 key enter\n+200 close\n";
    const std::string options = "--run-timer --frames 3000 --script script.txt";
    std::string command = "cd '" + dir.string() + "' && VELMORA_DATA_DIR=. VELMORA_STATE_DIR=state '" +
                          VELMORA_HEADLESS_CLI + "' " + options + " --log log.txt --picture-sums sums.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::ifstream log(dir / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" menu levels "), std::string::npos) << text;
    expect_same_pictures_drawing_every_frame(dir, options);
    fs::remove_all(dir);
}

// The game run on the built content from a progress file, by a script; the
// notes of its log, without their frame numbers.
std::vector<std::string> run_with_progress(const std::string& progress, const std::string& script,
                                           const std::string& environment = "")
{
    fs::path dir = fs::temp_directory_path() / ("velmora-choice-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "state");
    fs::create_directory_symlink(VELMORA_BUILT_ASSETS, dir / "assets");
    std::ofstream(dir / "state" / "progress.txt") << progress;
    std::ofstream(dir / "script.txt") << script;
    std::string command = "cd '" + dir.string() + "' && " + environment + " VELMORA_DATA_DIR=. VELMORA_STATE_DIR=state '" +
                          VELMORA_HEADLESS_CLI + "' --frames 3000 --script script.txt --log log.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::vector<std::string> notes;
    std::ifstream log(dir / "log.txt");
    for (std::string line; std::getline(log, line);) notes.push_back(line.substr(line.find(' ') + 1));
    fs::remove_all(dir);
    return notes;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

bool has(const std::vector<std::string>& notes, const std::string& note)
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

// Level choice holds the second set back until the first is won, offers it
// once it is (Continue then goes on to it), and offers every level with
// VELMORA_ALL_LEVELS=1.
TEST(LevelChoice, OffersTheSecondSetOnceTheFirstIsWonOrWhenAllLevelsAreOpen)
{
    // Reached 8 (as a try of level 8 leaves it) with level 7 not won yet.
    std::string unfinished = "velmora progress 1\nreached 8\n";
    for (int n = 1; n <= 6; n++) unfinished += "best " + std::to_string(n) + " 30\n";
    unfinished += "end\n";
    // The furthest level offered, then one line down and Enter.
    const std::string down_from_furthest = "until menu main 0\n+1 key down\n+1 key enter\nuntil menu levels 7\n"
                                           "+1 key down\n+1 key enter\n+5 key escape\n";
    std::vector<std::string> held = run_with_progress(unfinished, down_from_furthest);
    EXPECT_TRUE(has(held, "menu levels 8")) << joined(held);
    EXPECT_TRUE(has(held, "menu main 1")) << "below level 7 is Back\n" << joined(held);
    EXPECT_FALSE(has(held, "level 8")) << joined(held);

    std::vector<std::string> open = run_with_progress(unfinished, down_from_furthest, "VELMORA_ALL_LEVELS=1");
    EXPECT_TRUE(has(open, "menu level 8")) << joined(open);
    EXPECT_TRUE(has(open, "level 8")) << joined(open);

    // Every level of the first set won, with a progress from before the
    // second set (reached 7): Continue goes on to level 8.
    std::string finished = "velmora progress 1\nreached 7\n";
    for (int n = 1; n <= 7; n++) finished += "best " + std::to_string(n) + " 30\n";
    finished += "end\n";
    std::vector<std::string> on = run_with_progress(finished, "until menu main 0\n+1 key enter\nuntil level 8\n+5 key escape\n");
    EXPECT_TRUE(has(on, "menu level 8")) << joined(on);
    EXPECT_TRUE(has(on, "level 8")) << joined(on);
}

// The toggling tiles' pictures while the halves rest, as drawn on the screen,
// against the state the next move gives them: a tile drawn rising (the cell
// under 16 in the tileset) turns deadly, one drawn sinking (under 15) turns
// safe. Checked at every rest of every level played by its solution.
TEST(ShippedLevels, SpikesAtRestShowTheStateTheNextMoveLandsOn)
{
    Canvas* tileset = canvas_load((fs::path(VELMORA_BUILT_ASSETS) / "img" / "tileset.px").c_str());
    ASSERT_GE(tileset->height, 20u);
    const Vec2 saved_view = renderer.view_half;
    virtual_clock_install();
    engine.frame_ms = frame_ms_for_rate(60);
    renderer.view_half = Vec2{128.0f, 72.0f};
    game.assets.tileset = tileset;
    const uint8_t KEYS[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};  // L R U D, as SIM_MOVES
    int checked = 0;
    const std::vector<std::string>& moves = solutions();  // the solver uses a pool of its own
    for (int n = 1; n <= shipped_count(); n++) {
        Shipped shipped_level = shipped(n);
        virtual_clock_install();
        engine.pool = pool_new();
        screen_add();
        LevelData level = {BOARD_SIZE, BOARD_SIZE, (uint16_t)shipped_level.records.size(),
                           shipped_level.records.data()};
        level_place(&level);
        referee_add(shipped_level.start);
        engine.last_update_ms = clock_ms();
        input_reset();
        auto pass = [] {
            virtual_clock_advance_ms(engine.frame_ms);
            game_update();
        };
        pass();  // entities are drawn once an update has visited them
        for (char move : moves[n - 1]) {
            for (int i = 0; i < 2000 && !hearts_rest(); i++) pass();
            ASSERT_TRUE(hearts_rest()) << "level " << n;
            pool_draw(engine.pool);
            const Canvas* shown = renderer.current_screen->canvas;
            // What each toggling tile away from the halves shows, and the
            // state it has once the next move has toggled it.
            PtrList* tiles = entity_list(TAG_TILE);
            PtrList* hearts = entity_list(TAG_HEART);
            std::vector<std::pair<Tile*, bool>> promised;
            for (uint32_t t = 0; t < tiles->count; t++) {
                Tile* tile = (Tile*)tiles->items[t];
                if (!tile_toggles(tile)) continue;
                bool covered = false;
                for (uint32_t h = 0; h < hearts->count; h++) {
                    const HeartPiece* piece = (const HeartPiece*)hearts->items[h];
                    covered = covered || (piece->position.x == tile->position.x && piece->position.y == tile->position.y);
                }
                if (covered) continue;
                int col0 = 128 + (int)tile->position.x * 10 - 5, row0 = 72 - ((int)tile->position.y * 10 - 11) - 5;
                int like_rising = 0, like_sinking = 0;
                for (int j = 0; j < 10; j++)
                    for (int i = 0; i < 10; i++) {
                        uint32_t got = canvas_get(shown, (uint16_t)(col0 + i), (uint16_t)(row0 + j));
                        auto cell = [&](int number) {
                            uint32_t want = canvas_get(tileset, (uint16_t)(number * 10 + i), (uint16_t)(10 + j));
                            return colour_visible(want) ? want : 0u;
                        };
                        like_rising += got == cell(TILE_TOGGLE_HIGH);
                        like_sinking += got == cell(TILE_TOGGLE_LOW);
                    }
                ASSERT_TRUE(like_rising == 100 || like_sinking == 100)
                    << "level " << n << ": the tile at " << tile->position.x << "," << tile->position.y
                    << " shows neither picture at rest";
                promised.push_back({tile, like_rising == 100});
            }
            ptrlist_free(hearts);
            ptrlist_free(tiles);
            uint8_t key = KEYS[std::string("LRUD").find(move)];
            input_key_down(key);
            input_key_up(key);
            bool before = referee_spikes_swapped();
            for (int i = 0; i < 2000 && !promised.empty() && referee_spikes_swapped() == before; i++) pass();
            // Once toggled, the spikes stand at an odd count (swapped) or an even one.
            Board toggled = shipped_level.start;
            toggled.spikes = referee_spikes_swapped() ? 1 : 2;
            for (const auto& [tile, rising] : promised) {
                Cell cell = {(int8_t)tile->position.x, (int8_t)tile->position.y};
                EXPECT_EQ(board_deadly(toggled, cell), rising)
                    << "level " << n << ": tile at " << tile->position.x << "," << tile->position.y << " drawn "
                    << (rising ? "rising" : "sinking");
                checked++;
            }
        }
        pool_free(engine.pool);
        engine.pool = nullptr;
    }
    EXPECT_GT(checked, 50) << "the levels with toggling spikes were looked at";
    game.assets.tileset = nullptr;
    canvas_free(tileset);
    renderer.view_half = saved_view;
    input_reset();
}

// The par beside each level file is its shortest solution, as the solver finds it.
TEST(ShippedLevels, TheParBesideEachLevelIsItsShortestSolution)
{
    for (int n = 1; n <= shipped_count(); n++) {
        std::ifstream in(fs::path(VELMORA_BUILT_ASSETS) / "levels" / ("level" + std::to_string(n) + ".par"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, std::to_string(solutions()[n - 1].size()) + "\n") << "level " << n;
    }
}

}  // namespace
