// The course of the game, end to end in the headless host: the game's real
// pictures, font and videos, with fixture levels the tests write themselves.
#include "game/board/tags.h"
#include "game/front/flow.h"
#include "game/state.h"

#include "core/files.h"
#include "core/platform.h"

#include "core/pool.h"
#include "game/assets.h"
#include "game/board/heart.h"
#include "game/board/referee.h"
#include "rules/code.h"
#include "rules/level_text.h"
#include "rules/solver.h"
#include "game/host_api.h"
#include "game/board/history.h"
#include "game/board/level.h"
#include "game/front/menu.h"
#include "game/front/explain.h"
#include "game/front/play_code.h"
#include "game/front/progress.h"
#include "graphics/font.h"
#include "platform/headless/headless.h"
#include "support/headless_script.h"
#include "scene/title.h"
#include "scene/curtain.h"
#include "graphics/renderer_state.h"
#include "graphics/screen.h"
#include "scene/video.h"
#include "game/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A level as (number, column, row) records in file coordinates.
struct Record {
    uint16_t number, col, row;
};

void write_level(const fs::path& path, const std::vector<Record>& records)
{
    std::ofstream out(path, std::ios::binary);
    for (const Record& r : records) {
        uint8_t bytes[10] = {(uint8_t)r.number, (uint8_t)(r.number >> 8), (uint8_t)r.col, 0, (uint8_t)r.row, 0};
        out.write((const char*)bytes, sizeof bytes);
    }
}

// Won with one right move: the right half is held by a wall, the left half
// steps onto it.
const std::vector<Record> ONE_MOVE = {{2, 6, 5}, {1, 5, 5}, {1, 4, 5}};
// Lost with one down move: the right half steps onto fixed spikes.
const std::vector<Record> SPIKES_BELOW = {{17, 5, 6}, {1, 5, 5}, {1, 1, 1}};
// Lost with left, then down: the right half ends on the spikes at board (-1, -1).
const std::vector<Record> DEATH_SECOND = {{17, 4, 6}, {1, 5, 5}, {1, 1, 1}};

// The user's state folder of the running test (VELMORA_STATE_DIR).
fs::path state_dir;

std::string state_file()
{
    std::ifstream in(state_dir / PROGRESS_FILE, std::ios::binary);
    if (!in) return "none";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string shown;
    for (unsigned char c : bytes) shown += (shown.empty() ? "" : " ") + std::to_string(c);
    return shown;
}

// The progress file as the last run left it.
std::string progress_saved()
{
    std::ifstream saved(state_dir / PROGRESS_SAVE_NAME);
    return std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
}

// What a test looks at while the run goes on: the progress file in every frame,
// and anything a probe wants to check in the frame it names.
std::vector<std::string> state_by_frame;
void (*probe)(uint64_t frame) = nullptr;
void watch(uint64_t frame)
{
    state_by_frame.push_back(state_file());
    if (probe) probe(frame);
}

class Flow : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::current_path();
        dir = fs::temp_directory_path() / ("velmora-flow-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                           "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "levels");
        for (const char* part : {"img", "fonts", "videos", "sounds", "shaders", "manifest.txt"})
            fs::create_symlink(fs::path(VELMORA_BUILT_ASSETS) / part, dir / "assets" / part);
        for (int n = 1; n <= 7; n++) level(n, ONE_MOVE);
        // Seven levels of one set, the last of them followed by the ending.
        std::ofstream index(dir / "assets" / "levels" / "levels.txt");
        index << "velmora levels 1\n";
        for (int n = 1; n <= 7; n++) index << "level " << n << " 1 One Move\n";
        index << "end\n";
        index.close();
        fs::current_path(dir);
        state_dir = dir / "state";
        setenv("VELMORA_STATE_DIR", state_dir.c_str(), 1);
        setenv("VELMORA_DATA_DIR", dir.c_str(), 1);
        game = GameRecord{};  // a new start of the program
        state_by_frame.clear();
        probe = nullptr;
    }
    void TearDown() override
    {
        fs::current_path(home);
        fs::remove_all(dir);
        unsetenv("VELMORA_STATE_DIR");
        unsetenv("VELMORA_DATA_DIR");
    }

    void level(int n, const std::vector<Record>& records)
    {
        write_level(dir / "assets" / "levels" / ("level" + std::to_string(n) + ".tx"), records);
    }

    HeadlessResult run(std::initializer_list<const char*> lines, uint64_t frames = 4000)
    {
        return run(std::vector<const char*>(lines), frames);
    }
    HeadlessResult run(const std::vector<std::string>& lines, uint64_t frames)
    {
        HeadlessOptions options;
        options.frame_limit = frames;
        options.after_frame = watch;
        return run_script_lines(lines, options);
    }
    HeadlessResult run(const std::vector<const char*>& lines, uint64_t frames = 4000)
    {
        return run(std::vector<std::string>(lines.begin(), lines.end()), frames);
    }

    fs::path home, dir;
};

// The script's name of the key for a move letter of a solution.
const char* key_of_move(char move)
{
    return move == 'L' ? "left" : move == 'R' ? "right" : move == 'U' ? "up" : "down";
}

// The log without frame numbers, and the frame of the first line that says
// what is asked.
std::vector<std::string> events(const HeadlessResult& result)
{
    std::vector<std::string> out;
    for (const std::string& event : log_events(result))
        if (event.rfind("key-", 0) != 0 && event.rfind("until", 0) != 0) out.push_back(event);
    return out;
}

long frame_of(const HeadlessResult& result, const std::string& event, size_t nth = 0)
{
    for (const std::string& line : result.log) {
        if (line.substr(line.find(' ') + 1) == event && nth-- == 0) return std::stol(line);
    }
    return -1;
}

std::string joined(const HeadlessResult& result)
{
    std::string text;
    for (const std::string& line : result.log) text += line + "\n";
    return text;
}

int count_of(const std::vector<std::string>& list, const std::string& item)
{
    return (int)std::count(list.begin(), list.end(), item);
}

TEST_F(Flow, TheFirstStartPlaysTheIntroAndThenLevelOne)
{
    HeadlessResult result = run({"until level 1", "+5 key escape"});
    std::vector<std::string> want = {"start 1", "progress delete", "intro", "sound assets/sounds/start.wav",
                                     "sound assets/sounds/move.wav", "progress write 1", "progress saved 1",
                                     "level 1"};
    std::vector<std::string> got = events(result);
    ASSERT_GE(got.size(), want.size()) << joined(result);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + (long)want.size()), want) << joined(result);
    long level_frame = frame_of(result, "level 1");
    ASSERT_GT(level_frame, 150) << "the intro plays first";
    EXPECT_EQ(state_by_frame.at((size_t)level_frame), "1");
    EXPECT_EQ(state_file(), "none") << "deleted when the lifetime ends";
}

TEST_F(Flow, AWinLeadsThroughTheRepairAndTheCurtainToTheNextLevel)
{
    static bool strip_checked;
    strip_checked = false;
    probe = [](uint64_t) {
        if (strip_checked || !headless_noted("level 2")) return;
        strip_checked = true;
        // The strip shows level 2's picture: heart_broke from x = 62.
        const Canvas* strip = game.assets.heart_strip;
        const Canvas* broke = game.assets.heart_broke;
        int differences = 0, visible = 0;
        for (uint16_t row = 0; row < strip->height; row++)
            for (uint16_t col = 0; col < strip->width; col++) {
                uint32_t want = canvas_get(broke, (uint16_t)(62 + col), row);
                if (!colour_visible(want)) continue;
                visible++;
                differences += canvas_get(strip, col, row) != want;
            }
        EXPECT_GT(visible, 1000);
        EXPECT_EQ(differences, 0);
    };
    HeadlessResult result = run({"until level 1", "until rest", "+1 key right", "until level 2", "+5 key escape"});
    long win = frame_of(result, "win"), next = frame_of(result, "level 2");
    ASSERT_GT(win, 0) << joined(result);
    ASSERT_GT(next, win) << joined(result);
    // 1200 ms of repair, then a curtain of 500 + 100 ms: about 108 updates.
    EXPECT_NEAR(next - win, 109, 2) << joined(result);
    EXPECT_TRUE(strip_checked);
    EXPECT_EQ(state_by_frame.at((size_t)next), "2");
}

TEST_F(Flow, ADeathPlaysTheDiedCueOnceAndStartsTheSameLevelAgain)
{
    level(1, SPIKES_BELOW);
    HeadlessResult result = run({"until level 1", "until rest", "+1 key down", "until level 1", "+5 key escape"});
    std::vector<std::string> got = events(result);
    EXPECT_EQ(count_of(got, "death"), 1) << joined(result);
    EXPECT_EQ(count_of(got, "sound assets/sounds/died.wav"), 1) << joined(result);
    EXPECT_EQ(count_of(got, "level 1"), 2) << joined(result);
    EXPECT_EQ(count_of(got, "intro"), 1);
    EXPECT_LT(frame_of(result, "death"), frame_of(result, "level 1", 1));
}

// The Enter that skips the intro starts level 1 and nothing more; one pressed
// while the curtain still opens on the level is not lost: the menu comes once
// the level is seen.
TEST_F(Flow, EnterWhileTheCurtainOpensOnALevelOpensTheMenuOnceItHasOpened)
{
    HeadlessResult result = run({"until intro", "+10 key enter", "until level 1", "+5 key enter", "until menu",
                                 "+5 key escape"});
    std::vector<std::string> got = events(result);
    EXPECT_EQ(count_of(got, "level 1"), 1) << joined(result);
    EXPECT_EQ(count_of(got, "menu"), 1) << joined(result);
    EXPECT_GT(frame_of(result, "menu"), frame_of(result, "level 1") + 25) << "after the curtain\n" << joined(result);
}

TEST_F(Flow, RRestartsTheLevelWithNoIntro)
{
    HeadlessResult result = run({"until level 1", "+10 key r", "until level 1", "+5 key escape"});
    std::vector<std::string> got = events(result);
    EXPECT_EQ(result.lifetimes, 2u);
    EXPECT_EQ(count_of(got, "intro"), 1) << joined(result);
    EXPECT_EQ(count_of(got, "level 1"), 2) << joined(result);
    long restart = frame_of(result, "stop restart");
    EXPECT_EQ(frame_of(result, "level 1", 1), restart + 1) << "straight into the level\n" << joined(result);
}

TEST_F(Flow, TheEndingsLastPictureStaysUntilAKeyAndTheMenuFollows)
{
    game.first_start = false;
    game.level = 7;
    HeadlessResult result = run({"until level 7", "until rest", "+1 key right", "until ending hold", "+600 key left",
                                 "until menu", "+5 key escape"});
    std::vector<std::string> got = events(result);
    long ending = frame_of(result, "ending"), held = frame_of(result, "ending hold"), menu = frame_of(result, "menu");
    ASSERT_GT(ending, 0) << joined(result);
    EXPECT_EQ(count_of(got, "sound assets/sounds/end.wav"), 1);
    EXPECT_EQ(state_by_frame.at((size_t)ending), "none") << "deleted when the ending begins";
    // The last picture begins (frames - 1) x 125 ms after the ending starts,
    // and stays ten seconds later, until the key.
    Canvas* strip = video_load((fs::path(VELMORA_BUILT_ASSETS) / "videos" / "end.vid").c_str());
    double last_picture_ms = (strip->width / 256 - 1) * 125.0;
    canvas_free(strip);
    EXPECT_NEAR((double)(held - ending) * 1000.0 / 60.0, last_picture_ms, 40.0) << joined(result);
    EXPECT_NEAR(menu, held + 600, 1) << "with the key, not before\n" << joined(result);
    EXPECT_EQ(count_of(got, "quit"), 0) << "the game has not quit";
    EXPECT_EQ(result.lifetimes, 1u);
    EXPECT_EQ(state_file(), "none");
}

// The heart strip's red pixels, in a level and in the menu; the menu's lines.
struct StripSeen {
    int level_red = -1, menu_red = -1, menu_gold = -1;
    size_t menu_lines = 0;
} strip_seen;
int strip_pixels(bool red)
{
    const Canvas* strip = game.assets.heart_strip;
    int count = 0;
    for (uint32_t i = 0; strip && i < strip->pixel_count; i++) {
        uint32_t p = strip->pixels[i], r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        if (!(p >> 24)) continue;
        if (red ? r > g + 60 && r > b + 30 : r > 150 && g > 100 && b < 90 && r > b + 80) count++;
    }
    return count;
}
void look_at_strip(uint64_t)
{
    if (entity_find(TAG_REFEREE)) strip_seen.level_red = std::max(strip_seen.level_red, strip_pixels(true));
    if (const Menu* menu = (const Menu*)entity_find(TAG_MENU)) {
        strip_seen.menu_red = strip_pixels(true);
        strip_seen.menu_gold = strip_pixels(false);
        strip_seen.menu_lines = menu->lines.size();
    }
}

// The last level won after the others: its record is kept with its time and
// marks, the ending leads to the menu of a finished game, with the totals
// under its lines, and the heart strip there is gold.
TEST_F(Flow, AWinKeepsItsRecordAndTheFinishedGameHasAGoldHeartAndItsTotals)
{
    std::string before = "velmora progress 2\nreached 7\n";
    for (int n = 1; n <= 6; n++) before += "level " + std::to_string(n) + " best 1 time 900 attempts 1 marks pcu\n";
    fs::create_directories(state_dir);
    std::ofstream(state_dir / PROGRESS_SAVE_NAME) << before << "end\n";
    std::ofstream(dir / "assets" / "levels" / "level7.par") << "1\n";
    game.first_start = false;
    game.level = 7;
    strip_seen = StripSeen{};
    probe = look_at_strip;
    HeadlessResult result = run({"until level 7", "+60 key up", "until rest", "+1 key z", "until rest", "+1 key right", "until ending hold",
                                 "+10 key left", "until menu", "+30 key escape"});
    probe = nullptr;
    ASSERT_EQ(count_of(events(result), "menu"), 1) << joined(result);

    Progress after;
    std::string why;
    ASSERT_TRUE(progress_parse(progress_saved(), after, why)) << why << "\n" << progress_saved();
    const LevelStats& seven = progress_level(after, 7);
    EXPECT_EQ(seven.best, 1);
    EXPECT_EQ(seven.attempts, 1u);
    EXPECT_EQ(progress_marks_text(seven), "pu") << "won at par with no hint, after an undo";
    EXPECT_EQ(seven.undos, 1u);
    // From the level's start to the win: the wait, the key and the glide.
    double played_ms = (double)(frame_of(result, "win") - frame_of(result, "level 7")) * 1000.0 / 60.0;
    EXPECT_NEAR((double)seven.time_ms, played_ms, 40.0) << joined(result);
    EXPECT_EQ(seven.split_ms, 0u) << "no run: the game was not played from level 1";
    EXPECT_EQ(progress_level(after, 3), progress_level(game.progress, 3)) << "the other records stay";

    EXPECT_GT(strip_seen.level_red, 100) << "a red heart while the game is not finished";
    EXPECT_EQ(strip_seen.menu_red, 0) << "no red left after the finish";
    EXPECT_GT(strip_seen.menu_gold, 100);
    EXPECT_EQ(strip_seen.menu_lines, 11u) << "nine lines and the two of the totals";
}

TEST_F(Flow, RDuringTheEndingStartsTheBlankEighthLevel)
{
    game.first_start = false;
    game.level = 7;
    static bool checked;
    checked = false;
    probe = [](uint64_t) {
        if (checked || !headless_noted("level 8")) return;
        checked = true;
        EXPECT_EQ(entity_count(TAG_TILE), 0u);
        EXPECT_EQ(entity_count(TAG_HEART), 0u);
        const Title* title = (const Title*)entity_find(TAG_TITLE);
        ASSERT_NE(title, nullptr);
        Size size = font_measure(game.assets.font, "''Blank Title''");
        Canvas* want = canvas_new(size);
        font_render(game.assets.font, "''Blank Title''", want);
        ASSERT_EQ(title->image->width, want->width);
        ASSERT_EQ(title->image->height, want->height);
        int differences = 0;
        for (uint32_t i = 0; i < want->pixel_count; i++) differences += title->image->pixels[i] != want->pixels[i];
        EXPECT_EQ(differences, 0);
        canvas_free(want);
    };
    HeadlessResult result = run({"until level 7", "until rest", "+1 key right", "until ending", "+30 key r",
                                 "until level 8", "+20 key escape"});
    EXPECT_TRUE(checked) << joined(result);
    EXPECT_EQ(state_by_frame.back(), "8");
}

// Every board the halves rest on, once each time it changes: where they stand
// and the moves the card shows.
std::vector<std::string> rest_boards;
void record_rest_board(uint64_t)
{
    if (!hearts_rest()) return;
    PtrList* hearts = entity_list(TAG_HEART);
    std::string board;
    for (uint32_t i = 0; i < hearts->count; i++) {
        const HeartPiece* piece = (const HeartPiece*)hearts->items[i];
        board += std::to_string((int)piece->position.x) + "," + std::to_string((int)piece->position.y) + " ";
    }
    ptrlist_free(hearts);
    board += "moves " + std::to_string(game.moves);
    if (rest_boards.empty() || rest_boards.back() != board) rest_boards.push_back(board);
}

TEST_F(Flow, UndoReachesBackAcrossADeathAndAcrossTheRestartKey)
{
    level(1, DEATH_SECOND);
    rest_boards.clear();
    probe = record_rest_board;
    HeadlessResult result = run({"until level 1", "until rest", "+1 key left", "until rest", "+1 key down",
                                 "until death", "until level 1", "until rest", "+1 key z", "until rest", "+1 key r",
                                 "until level 1", "until rest", "+1 key backspace", "until rest", "+1 key u", "until rest",
                                 "+1 key u", "until rest", "+5 key escape"});
    const std::string start = "0,0 -4,4 moves 0", after_left = "-1,0 -5,4 moves 1";
    // Undo after the death puts back the board before the fatal move; after
    // the restart key, the board the restart left; then on to the start, and
    // an undo with nothing left does nothing.
    EXPECT_EQ(rest_boards, (std::vector<std::string>{start, after_left, start, after_left, start, after_left, start}))
        << joined(result);
    EXPECT_EQ(count_of(events(result), "undo"), 3) << joined(result);
    EXPECT_EQ(count_of(events(result), "sound assets/sounds/undo.wav"), 3);
}

TEST_F(Flow, AWinShowsTheMendingHeartFromItsFirstFrame)
{
    static int empty_frames, looked;
    empty_frames = looked = 0;
    probe = [](uint64_t) {
        if (!headless_noted("win") || looked >= 12) return;
        looked++;
        // The meeting cell, board (0, 0): world (0, -11) around canvas (128, 83).
        Canvas* shown = headless_shown(false);
        int ink = 0;
        for (uint16_t row = 78; row < 88; row++)
            for (uint16_t col = 123; col < 133; col++) ink += (canvas_get(shown, col, row) & 0xFFFFFF) != 0;
        canvas_free(shown);
        empty_frames += ink == 0;
    };
    HeadlessResult result = run({"until level 1", "until rest", "+1 key right", "until win", "+20 key escape"});
    EXPECT_EQ(looked, 12) << joined(result);
    EXPECT_EQ(empty_frames, 0) << "a frame shows neither the halves nor the repair";
}

TEST_F(Flow, EnterSkipsTheIntroAndAMoveKeyTheWaitAfterAWin)
{
    HeadlessResult result = run({"until intro", "+20 key enter", "until level 1", "until rest", "+1 key right",
                                 "until win", "+10 key left", "until level 2", "+5 key escape"});
    long enter = frame_of(result, "key-up 13"), first = frame_of(result, "level 1");
    long left = frame_of(result, "key-up 37"), second = frame_of(result, "level 2");
    EXPECT_EQ(first, enter) << "the level starts in the frame of the key\n" << joined(result);
    EXPECT_LT(frame_of(result, "win"), left);
    EXPECT_EQ(second, left) << joined(result);
}

TEST_F(Flow, TheIntrosLastPictureStaysUntilReadOrAKey)
{
    HeadlessResult held = run({"until level 1", "+5 key escape"});
    Canvas* strip = video_load((fs::path(VELMORA_BUILT_ASSETS) / "videos" / "start.vid").c_str());
    double last_picture_ms = (strip->width / 256 - 1) * 125.0;
    canvas_free(strip);
    double level_ms = (double)(frame_of(held, "level 1") - frame_of(held, "intro")) * 1000.0 / 60.0;
    EXPECT_NEAR(level_ms, last_picture_ms + INTRO_HOLD_MS, 60.0) << joined(held);

    game.first_start = true;
    game.level = 0;
    game.progress = Progress{}, game.progress_file = ProgressFileState{};
    fs::remove_all(state_dir);
    uint64_t key_frame = (uint64_t)(last_picture_ms / (1000.0 / 60.0)) + 40;
    std::string key_line = std::to_string(key_frame) + " key up";
    HeadlessResult pressed = run({key_line.c_str(), "600 key escape"});
    EXPECT_EQ(frame_of(pressed, "level 1"), (long)key_frame) << joined(pressed);
}

TEST_F(Flow, TheMenuContinuesChoosesAndStartsAgainByKeys)
{
    game_start_at_level(5);
    HeadlessResult quit_on_five = run({"until level 5", "+5 key escape"});
    ASSERT_EQ(frame_of(quit_on_five, "level 5"), 0);

    game = GameRecord{};  // a new start of the program
    HeadlessResult resumed = run({"until menu main 0", "+1 key enter", "until level 5", "+5 key escape"});
    std::vector<std::string> got = events(resumed);
    EXPECT_EQ(count_of(got, "intro"), 0) << joined(resumed);
    EXPECT_EQ(count_of(got, "menu"), 1);
    EXPECT_EQ(count_of(got, "level 5"), 1);

    game = GameRecord{};  // a new start of the program
    HeadlessResult chosen = run({"until menu main 0", "+1 key down", "+1 key enter", "until menu levels 5",
                                 "+1 key up", "+1 key w", "+1 key enter", "until level 3", "+5 key escape"});
    EXPECT_EQ(count_of(events(chosen), "menu levels 3"), 1) << joined(chosen);
    EXPECT_EQ(count_of(events(chosen), "level 3"), 1) << joined(chosen);

    // New game asks first: No keeps everything, Yes forgets it and plays the
    // intro, then level 1.
    game = GameRecord{};  // a new start of the program
    HeadlessResult fresh = run({"until menu main 0", "+1 key down", "+1 key s", "+1 key enter", "until menu confirm 1",
                                "+1 key enter", "until menu main 2", "+1 key enter", "until menu confirm 1",
                                "+1 key down", "+1 key space", "until intro", "until level 1", "+5 key escape"});
    std::vector<std::string> steps = events(fresh);
    EXPECT_EQ(count_of(steps, "progress forgotten"), 1) << joined(fresh);
    EXPECT_EQ(count_of(steps, "level 1"), 1) << joined(fresh);
    EXPECT_EQ(progress_saved(), "velmora progress 2\nreached 1\nlevel 1 attempts 1\nend\n")
        << "a fresh progress from level 1 on";

    // The restart key in the menu brings the menu back.
    game = GameRecord{};  // a new start of the program
    HeadlessResult restarted = run({"until menu main 0", "+3 key r", "until menu", "+5 key escape"});
    EXPECT_EQ(count_of(events(restarted), "menu"), 2) << joined(restarted);
    EXPECT_EQ(count_of(events(restarted), "intro"), 0);
}

TEST_F(Flow, EnterInALevelOpensTheMenuKeepingTheProgress)
{
    // A first play, no progress saved before: Enter released while the halves
    // glide opens the menu once they rest; R there shows the menu again, and
    // Continue resumes level 1 where it was left: the move is there, and undo
    // takes it back.
    HeadlessResult first = run({"until intro", "+20 key enter", "until level 1", "until rest", "+1 key left",
                                "+2 key enter", "until menu main 0", "+1 key r", "until menu", "+1 key enter",
                                "until level 1", "until rest", "+1 key z", "until rest", "+5 key escape"});
    std::vector<std::string> got = events(first);
    long menu = frame_of(first, "menu"), enter = frame_of(first, "key-up 13", 1);
    ASSERT_GT(menu, 0) << joined(first);
    EXPECT_GE(menu - enter, 10) << "the menu waits for the halves to rest\n" << joined(first);
    // The Enter that skipped the intro and the one that took Continue stay theirs.
    EXPECT_EQ(count_of(got, "menu"), 2) << joined(first);
    EXPECT_EQ(first.lifetimes, 2u);
    EXPECT_EQ(count_of(got, "menu level 1"), 1) << joined(first);
    EXPECT_EQ(count_of(got, "level 1"), 2) << joined(first);
    EXPECT_EQ(count_of(got, "attempt resumed 1"), 1) << joined(first);
    EXPECT_EQ(count_of(got, "undo"), 1) << joined(first);
    EXPECT_EQ(state_by_frame.at((size_t)menu), "none") << "no level is on in the menu";
    EXPECT_EQ(progress_saved(), "velmora progress 2\nreached 1\nlevel 1 attempts 1\nend\n") << "a resumed attempt is no new one";

    // Level 3 played again with level 5 reached: the menu continues at 5 and
    // the progress file still says so.
    game = GameRecord{};  // a new start of the program
    game_start_at_level(5);
    run({"until level 5", "+5 key escape"});
    game = GameRecord{};  // a new start of the program
    game_start_at_level(3);
    HeadlessResult again = run({"until level 3", "until rest", "+1 key enter", "until menu main 0",
                                "+1 key enter", "until level 5", "+5 key escape"});
    EXPECT_EQ(count_of(events(again), "menu level 5"), 1) << joined(again);
    EXPECT_EQ(progress_saved(), "velmora progress 2\nreached 5\nlevel 1 attempts 1\nlevel 3 attempts 1\nlevel 5 attempts 2\nend\n");

    // Enter does nothing while a death's curtain closes or the mended heart shows.
    struct Case {
        const std::vector<Record>& board;
        std::vector<const char*> script;
    } cases[] = {
        {SPIKES_BELOW,
         {"until rest", "+1 key down", "until death", "+1 key enter", "until level 1", "until rest",
          "+5 key escape"}},
        {ONE_MOVE,
         {"until rest", "+1 key right", "until win", "+1 key enter", "until level 2", "until rest",
          "+5 key escape"}},
    };
    for (const Case& c : cases) {
        game = GameRecord{};  // a new start of the program
        level(1, c.board);
        game_start_at_level(1);
        HeadlessResult result = run(c.script);
        EXPECT_EQ(count_of(events(result), "menu"), 0) << joined(result);
        EXPECT_EQ(count_of(events(result), "close frame-limit"), 0) << "the script ran to its end\n"
                                                                    << joined(result);
    }
}

// Bytes read through the file layer by the end of each frame, and the sizes of
// the files a scene is drawn from.
std::vector<uint64_t> read_by_frame;
void count_reads(uint64_t) { read_by_frame.push_back(file_bytes_read()); }

uint64_t sizes(const fs::path& root, std::initializer_list<const char*> files)
{
    uint64_t total = 0;
    for (const char* file : files) total += fs::file_size(root / file);
    return total;
}

uint64_t folder_size(const fs::path& folder)
{
    uint64_t total = 0;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) total += entry.file_size();
    return total;
}

const std::initializer_list<const char*> KEPT_FILES = {
    "assets/img/heart_left.px", "assets/img/heart_right.px", "assets/img/heart_repair.px", "assets/img/heart_broke.px",
    "assets/img/frame.px",      "assets/img/tileset.px",     "assets/fonts/normal.fnt",    "assets/fonts/normal.px"};

// What checking a video reads: its header and each frame's byte count.
uint64_t video_check_bytes(const char* name)
{
    Canvas* strip = video_load((fs::path(VELMORA_BUILT_ASSETS) / "videos" / name).c_str());
    uint64_t bytes = VIDEO_HEADER_BYTES + 4 * (strip->width / VIDEO_FRAME_WIDTH);
    canvas_free(strip);
    return bytes;
}

// The first start reads every picture and the font once, checks the ending's
// header without reading its frames, and reads the intro once, as it plays.

TEST_F(Flow, TheFirstStartReadsEachFileOnceAndTheEndingOnlyByItsHeader)
{
    read_by_frame.clear();
    probe = count_reads;
    uint64_t before = file_bytes_read();
    HeadlessResult result = run({"until level 1", "+1 key escape"});
    long level = frame_of(result, "level 1");
    ASSERT_GT(level, 0) << joined(result);
    uint64_t read = read_by_frame[(size_t)level] - before;
    uint64_t once = sizes(dir, KEPT_FILES) + sizes(dir, {"assets/videos/start.vid", "assets/levels/level1.tx",
                                                          "assets/levels/levels.txt",
                                                          "assets/shaders/pixel.vs", "assets/shaders/pixel.fs"});
    // Besides: the headers and frame sizes of both videos, checked at the start.
    EXPECT_LE(read, once + video_check_bytes("start.vid") + video_check_bytes("end.vid")) << "each file at most once, and of the ending only its header";
    EXPECT_GE(read, sizes(dir, KEPT_FILES)) << "every picture and the font read";
}

// A restart keeps the pictures and the font: it reads the level (and the
// renderer's shaders and the user's own files) and nothing else, unless a
// picture changed on disk, which is then read again.
TEST_F(Flow, ARestartReadsAgainOnlyWhatIsNotKeptOrHasChanged)
{
    game.first_start = false;
    game.level = 1;
    fs::remove(dir / "assets" / "img");
    fs::copy(fs::path(VELMORA_BUILT_ASSETS) / "img", dir / "assets" / "img");
    read_by_frame.clear();
    probe = count_reads;
    HeadlessResult result = run({"until rest", "+1 key r", "until rest", "+1 key escape"});
    long restart = frame_of(result, "stop restart");
    ASSERT_GT(restart, 0) << joined(result);
    uint64_t read = read_by_frame[(size_t)restart + 1] - read_by_frame[(size_t)restart];
    uint64_t not_kept = sizes(dir, {"assets/levels/level1.tx", "assets/shaders/pixel.vs", "assets/shaders/pixel.fs"}) +
                        folder_size(state_dir) + video_check_bytes("end.vid");  // the ending, checked
    EXPECT_LE(read, not_kept) << "a restart reads no picture and no font again";

    // The frame replaced between two lifetimes by one of the same size: the
    // next lifetime draws the new one.
    fs::path frame = dir / "assets" / "img" / "frame.px";
    std::vector<uint8_t> bytes(fs::file_size(frame));
    {
        std::ifstream in(frame, std::ios::binary);
        in.read((char*)bytes.data(), (std::streamsize)bytes.size());
    }
    for (size_t k = PX_HEADER_BYTES; k < bytes.size(); k += 4) bytes[k + 3] = bytes[k + 3] ? 0 : 0xFF;
    {
        std::ofstream out(frame, std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    static std::vector<uint8_t> shown;
    shown.clear();
    probe = [](uint64_t) {
        if (shown.empty() && game.assets.frame)
            shown.assign((const uint8_t*)game.assets.frame->pixels,
                         (const uint8_t*)game.assets.frame->pixels + game.assets.frame->byte_size);
    };
    run({"until rest", "+1 key escape"});
    ASSERT_EQ(shown.size() + PX_HEADER_BYTES, bytes.size());
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), bytes.begin() + PX_HEADER_BYTES)) << "the changed frame is read again";
}

// The real program, started in a folder whose assets lack or break one file it
// cannot do without: it stops at once, with a message naming the file.
TEST_F(Flow, AMissingOrBrokenRequiredFileStopsTheGameNamingIt)
{
    struct Case {
        const char* folder;
        const char* file;
        bool truncate;  // else removed
        const char* named;
    } cases[] = {
        {"img", "frame.px", false, "the picture \"assets/img/frame.px\""},
        {"img", "tileset.px", true, "the picture \"assets/img/tileset.px\""},
        {"fonts", "normal.px", true, "the picture \"assets/fonts/normal.px\""},
        {"fonts", "normal.fnt", true, "the glyph table \"assets/fonts/normal.fnt\""},
        {"videos", "end.vid", true, "the video \"assets/videos/end.vid\""},
    };
    for (const Case& c : cases) {
        fs::path folder = dir / "assets" / c.folder;
        fs::remove(folder);
        fs::copy(fs::path(VELMORA_BUILT_ASSETS) / c.folder, folder);
        fs::path broken = folder / c.file;
        if (c.truncate) {
            fs::resize_file(broken, fs::file_size(broken) / 2);
        } else {
            fs::remove(broken);
        }
        std::string command = std::string("'") + VELMORA_HEADLESS_CLI + "' --no-data-check --frames 30 >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        std::ifstream err("err.txt");
        std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.file << ": status " << status;
        EXPECT_NE(message.find(c.named), std::string::npos) << c.file << ": " << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one message\n" << message;
        // Put the folder back for the next case.
        fs::remove_all(folder);
        fs::create_directory_symlink(fs::path(VELMORA_BUILT_ASSETS) / c.folder, folder);
    }
}

// The same two captures, byte for byte (the PNG files the headless host wrote).
std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Level 1 as it ships, in place of the test's own.
void ship_level_one(const fs::path& dir)
{
    fs::copy_file(fs::path(VELMORA_BUILT_ASSETS) / "levels" / "level1.tx", dir / "assets" / "levels" / "level1.tx",
                  fs::copy_options::overwrite_existing);
}

TEST_F(Flow, KeysTypedDuringAGlideCountLikeKeysPressedAtRest)
{
    ship_level_one(dir);
    // Four lefts six frames apart, and four lefts each at rest; both pictures
    // taken at the same moment of the level, when the halves rest again.
    game_start_at_level(1);
    HeadlessResult typed = run({"until level 1", "+60 key left", "+6 key left", "+6 key left", "+6 key left",
                                "+222 capture typed.png", "+1 key escape"});
    game = GameRecord{};  // a new start of the program
    game_start_at_level(1);
    HeadlessResult rested = run({"until level 1", "+60 key left", "+40 key left", "+40 key left", "+40 key left",
                                 "+120 capture rested.png", "+1 key escape"});
    ASSERT_FALSE(file_bytes(dir / "typed.png").empty()) << joined(typed);
    EXPECT_EQ(file_bytes(dir / "typed.png"), file_bytes(dir / "rested.png")) << joined(typed) << joined(rested);
}

TEST_F(Flow, AnAttemptLeftByEscapeIsResumedByContinueWithItsUndo)
{
    ship_level_one(dir);
    game_start_at_level(1);
    HeadlessResult left = run({"until level 1", "+51 capture start.png", "+9 key left", "+40 key up",
                               "+100 capture before.png", "+1 key escape"});
    EXPECT_TRUE(fs::exists(state_dir / "attempt.txt")) << joined(left);
    // A new start of the program: the menu, Continue first.
    game = GameRecord{};  // a new start of the program
    HeadlessResult resumed = run({"until menu main 0", "+1 key enter", "until level 1", "+200 capture after.png",
                                  "+1 key z", "+30 key z", "+60 capture undone.png", "+1 key escape"});
    EXPECT_EQ(count_of(events(resumed), "attempt resumed 2"), 1) << joined(resumed);
    ASSERT_FALSE(file_bytes(dir / "before.png").empty());
    EXPECT_EQ(file_bytes(dir / "before.png"), file_bytes(dir / "after.png")) << "the board, the moves, the spikes";
    EXPECT_EQ(count_of(events(resumed), "undo"), 2) << joined(resumed);
    EXPECT_EQ(file_bytes(dir / "start.png"), file_bytes(dir / "undone.png")) << "two undos: the level's start";

    // Another level, or a new game, starts afresh: the kept attempt goes.
    game = GameRecord{};  // a new start of the program
    run({"until menu main 0", "+1 key down", "+1 key enter", "until menu levels 1", "+1 key enter", "until level 1",
         "+5 key escape"});
    EXPECT_FALSE(fs::exists(state_dir / "attempt.txt"));
}

TEST_F(Flow, AKeptAttemptThatIsNotOneIsSetAsideAndTheLevelStartsAfresh)
{
    ship_level_one(dir);
    game_start_at_level(1);
    run({"until level 1", "+60 key left", "+40 key escape"});
    game = GameRecord{};  // a new start of the program
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"velmora attempt 1\nlevel 1\nlog LQ\nend\n", "a command the game does not have"},
        {"velmora attempt 1\nlevel 1\nlog LLLLUU\nend\n", "does not replay on level 1"},
        {"velmora attempt 1\r\nlevel 1\r\nlog LZ\r\nend\r\n", nullptr},
    };
    for (const Case& c : cases) {
        game = GameRecord{};  // a new start of the program
        fs::remove(state_dir / "attempt.txt.bad");
        std::ofstream(state_dir / "attempt.txt", std::ios::binary) << c.text;
        HeadlessResult result = run({"until menu main 0", "+1 key enter", "until level 1", "+5 key escape"});
        EXPECT_EQ(fs::exists(state_dir / "attempt.txt.bad"), c.why != nullptr) << c.text << joined(result);
        EXPECT_EQ(count_of(events(result), "attempt resumed 0"), c.why ? 0 : 1) << c.text << joined(result);
    }
}

TEST_F(Flow, RedoBringsBackWhatUndoTookUntilTheNextMove)
{
    ship_level_one(dir);
    game_start_at_level(1);
    HeadlessResult moved = run({"until level 1", "+60 key left", "+40 key left", "+180 capture moved.png",
                                "+1 key escape"});
    game = GameRecord{};  // a new start of the program
    fs::remove(state_dir / "attempt.txt");
    game_start_at_level(1);
    HeadlessResult redone = run({"until level 1", "+60 key left", "+40 key left", "+40 key z", "+20 key z",
                                 "+20 key y", "+20 key y", "+80 capture redone.png", "+1 key y", "+1 key escape"});
    EXPECT_EQ(count_of(events(redone), "redo"), 2) << "the third Y has nothing to redo\n" << joined(redone);
    ASSERT_FALSE(file_bytes(dir / "moved.png").empty());
    EXPECT_EQ(file_bytes(dir / "moved.png"), file_bytes(dir / "redone.png"));

    // A new move forgets what could be redone.
    game = GameRecord{};  // a new start of the program
    fs::remove(state_dir / "attempt.txt");
    game_start_at_level(1);
    HeadlessResult forgot = run({"until level 1", "+60 key left", "+40 key z", "+20 key up", "+40 key y",
                                 "+20 key escape"});
    EXPECT_EQ(count_of(events(forgot), "redo"), 0) << joined(forgot);
}

// A shipped level's board, as the game builds it from the built file.
Board shipped_board(int n)
{
    std::string path = std::string(VELMORA_BUILT_ASSETS) + "/levels/level" + std::to_string(n) + ".tx";
    LevelData* level = level_read(path.c_str());
    Board board = board_from_level(*level);
    level_free(level);
    return board;
}

TEST_F(Flow, PressingOnlyTheHintKeyWinsEveryShippedLevelAtParAlsoAfterAWrongMove)
{
    for (int n = 1; n <= 7; n++) {
        fs::copy_file(fs::path(VELMORA_BUILT_ASSETS) / "levels" / ("level" + std::to_string(n) + ".tx"),
                      dir / "assets" / "levels" / ("level" + std::to_string(n) + ".tx"),
                      fs::copy_options::overwrite_existing);
        const Board start = shipped_board(n);
        const std::string solution = solve(start).moves;
        // A wrong first move: one that is not the solution's, leaves the
        // halves elsewhere and does not lose.
        std::string wrong;
        size_t after_wrong = 0;
        for (char move : std::string("LRUD")) {
            Board next;
            if (move == solution[0] || board_next(start, command_of_letter(move), next) != Outcome::Rest) continue;
            if (next.halves[0] == start.halves[0] && next.halves[1] == start.halves[1]) continue;
            SolveResult from_there = solve(next);
            if (!from_there.solvable) continue;
            wrong = std::string(1, move);
            after_wrong = from_there.moves.size();
            break;
        }
        ASSERT_FALSE(wrong.empty()) << "level " << n;
        for (bool mistake : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << n << (mistake ? " after " + wrong : " from its start"));
            game = GameRecord{};  // a new start of the program
            fs::remove(state_dir / "progress.txt");
            fs::remove(state_dir / "attempt.txt");
            game_start_at_level((uint8_t)n);
            std::vector<std::string> lines = {"until level " + std::to_string(n)};
            if (mistake) {
                std::string key = key_of_move(wrong[0]);
                lines.push_back("until rest");
                lines.push_back("+40 key " + key);
            }
            size_t presses = mistake ? after_wrong : solution.size();
            for (size_t i = 0; i < presses; i++) {
                lines.push_back("until rest");
                lines.push_back("+1 key h");
                lines.push_back("+30 key h");
            }
            lines.push_back("until win");
            lines.push_back("+1 key escape");
            HeadlessResult result = run(lines, 20000);
            std::vector<std::string> got = events(result);
            EXPECT_EQ(count_of(got, "win"), 1) << joined(result);
            size_t moves = (mistake ? 1 : 0) + presses;
            EXPECT_NE(progress_saved().find("level " + std::to_string(n) + " best " + std::to_string(moves) + " "),
                      std::string::npos)
                << progress_saved();
        }
    }
}

TEST_F(Flow, HoldingTheHintKeyPlaysTheSolutionOnAndAnotherKeyTakesOver)
{
    ship_level_one(dir);
    game_start_at_level(1);
    HeadlessResult held = run({"until level 1", "+40 down h", "+400 up h", "+60 key escape"});
    EXPECT_EQ(count_of(events(held), "win"), 1) << joined(held);
    EXPECT_NE(progress_saved().find("level 1 best 6 "), std::string::npos) << progress_saved();
    // Two moves a second: the six moves take about three seconds.
    long first = frame_of(held, "hint L"), won = frame_of(held, "win");
    EXPECT_GE(won - first, 5 * 30) << joined(held);

    game = GameRecord{};  // a new start of the program
    fs::remove(state_dir / "progress.txt");
    game_start_at_level(1);
    HeadlessResult broken = run({"until level 1", "+40 down h", "+70 key right", "+300 up h", "+30 key escape"});
    EXPECT_EQ(count_of(events(broken), "win"), 0) << "the right arrow took over\n" << joined(broken);
}

// What a command prints on its standard error, and its exit status.
int run_cli(const std::string& arguments, std::string& said)
{
    // The test's own levels stand beside the built content: no data check.
    std::string command =
        "VELMORA_DATA_DIR=. '" + std::string(VELMORA_HEADLESS_CLI) + "' --no-data-check " + arguments + " 2>err.txt";
    int status = std::system(command.c_str());
    said = file_bytes("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Flow, AWinsReplayCodePlaysBackAndAChangedOneIsRefused)
{
    ship_level_one(dir);
    game_start_at_level(1);
    // Level 1 won after a wrong move undone: the code holds the moves that won.
    HeadlessResult won = run({"until level 1", "+40 key right", "+30 key z", "+30 key left", "+20 key left",
                              "+20 key left", "+20 key left", "+20 key up", "+20 key up", "+40 key c",
                              "+30 key escape"});
    std::string code;
    for (const std::string& event : events(won))
        if (event.rfind("replay ", 0) == 0) code = event.substr(7);
    ASSERT_FALSE(code.empty()) << joined(won);
    EXPECT_EQ(count_of(events(won), "copy replay"), 1) << joined(won);
    EXPECT_EQ(clipboard_get(), code);

    std::string said;
    ASSERT_EQ(run_cli("--replay " + code + " --log replay.txt", said), 0) << said;
    std::string log = file_bytes("replay.txt");
    EXPECT_NE(log.find(" win\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("progress write"), std::string::npos) << "a replay keeps no progress\n" << log;

    std::string changed = code;
    changed[3] = changed[3] == 'A' ? 'B' : 'A';
    const std::pair<std::string, const char*> refused_codes[] = {
        {changed, "checksum"},
        {code.substr(0, code.size() - 2), "cut short"},
        {replay_code(Replay{9, "LLLLUU"}), "not a level"},
        {replay_code(Replay{1, "LLUU"}), "do not win"},
        {replay_code(Replay{1, "LLLLUU"}, 0x12), "version 1.2"},
    };
    for (const auto& [bad, why] : refused_codes) {
        EXPECT_EQ(run_cli("--replay " + bad, said), 2) << bad;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(why), std::string::npos) << said;
    }

    // The menu's line plays the code in the clipboard, then comes back.
    game = GameRecord{};  // a new start of the program
    HeadlessResult watched = run({"until menu main 0", "+1 key down", "+1 key down", "+1 key down", "+1 key enter", "until win", "until menu",
                                  "+5 key escape"});
    EXPECT_EQ(count_of(events(watched), "menu replay 1"), 1) << joined(watched);
    EXPECT_EQ(count_of(events(watched), "win"), 1) << joined(watched);
    clipboard_set("not a code");
    game = GameRecord{};  // a new start of the program
    HeadlessResult refused = run({"until menu main 0", "+1 key down", "+1 key down", "+1 key down", "+1 key enter", "+5 key escape"});
    EXPECT_EQ(count_of(events(refused), "menu replay 1"), 0) << joined(refused);
}

TEST_F(Flow, TheHelpPageIsReachedFromTheMenuByKeysAndLeftTheSameWay)
{
    game_start_at_level(1);
    run({"until level 1", "+5 key escape"});  // progress saved: the next start opens on the menu
    game = GameRecord{};  // a new start of the program
    HeadlessResult result = run({"until menu main 0", "+1 key down", "+1 key down", "+1 key down", "+1 key down",
                                 "+1 key enter", "until menu help 10", "+1 key enter", "until menu main 4",
                                 "+1 key enter", "+1 key backspace", "until menu main 4", "+1 key escape"});
    EXPECT_EQ(count_of(events(result), "menu help 10"), 2) << joined(result);
    EXPECT_EQ(count_of(events(result), "menu main 4"), 3) << joined(result);
}

TEST_F(Flow, ALevelCodePlaysItsLevelAndAChangedOneIsRefused)
{
    // Level 5 as a code, played by its shortest solution from the code.
    std::ifstream in(fs::path(VELMORA_BUILT_ASSETS) / "levels" / "level5.tx", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text, error;
    ASSERT_TRUE(level_text_from_records(level_records_from_bytes((const uint8_t*)bytes.data(), bytes.size()), text,
                                        error))
        << error;
    LevelText level;
    ASSERT_TRUE(level_text_parse(text, level, error)) << error;
    std::string code = level_code(level);
    const std::string solution = solve(shipped_board(5)).moves;
    std::string script;
    for (char move : solution)
        script += std::string("until rest\n+1 key ") +
                  key_of_move(move) + "\n";
    std::ofstream("code.txt") << script << "until win\n+5 close\n";
    std::string said;
    ASSERT_EQ(run_cli("--level-code " + code + " --script code.txt --frames 4000 --log code_log.txt", said), 0) << said;
    std::string log = file_bytes("code_log.txt");
    EXPECT_NE(log.find(" level code\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" win\n"), std::string::npos) << log;

    std::string changed = code;
    changed[6] = changed[6] == 'A' ? 'B' : 'A';
    LevelText walled = level;
    for (std::string& row : walled.grid)
        for (char& c : row)
            if (c == '.') c = '#';
    for (const auto& [bad, why] : {std::pair<std::string, const char*>{changed, "checksum"},
                                   {code.substr(0, 9), "cut short"},
                                   {level_code(walled), "cannot be won"}}) {
        EXPECT_EQ(run_cli("--level-code " + bad, said), 2) << bad;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(why), std::string::npos) << said;
    }
}

TEST_F(Flow, YourLevelsListsTheFolderPlaysTheLevelsAndSaysWhyTheOthersAreNot)
{
    fs::path folder = dir / "my levels";
    fs::create_directories(folder);
    // Level 1's grid, named; a file of garbage; a level no move can win.
    std::string text = "name Stay in line again\ngrid\n";
    const char* rows[] = {"...........", ".#.......#.", "...........", "...#R......", "...........", "...........",
                          "...........", "........L..", "...........", ".#.......#.", "..........."};
    for (const char* row : rows) text += std::string(row) + "\n";
    std::ofstream(folder / "a.txt") << text;
    std::ofstream(folder / "b.txt") << "\x01\x02 not a level at all";
    std::ofstream(folder / "c.txt") << "grid\n.#.........\n#R#........\n.#.........\n...........\n...........\n"
                                       "...........\n...........\n...........\n....L......\n...........\n"
                                       "...........\n";
    setenv("VELMORA_LEVELS_DIR", folder.c_str(), 1);
    game_start_at_level(1);
    run({"until level 1", "+5 key escape"});
    game = GameRecord{};  // a new start of the program
    LevelText own;
    std::string error;
    ASSERT_TRUE(level_text_parse(text, own, error)) << error;
    const Board start = level_text_board(own);
    std::vector<std::string> lines = {"until menu main 0", "+1 key up", "+1 key up", "+1 key up", "+1 key up", "+1 key enter", "until menu yours 0",
                                      "+1 key enter", "until level 1"};
    for (char move : solve(start).moves) {
        lines.push_back("until rest");
        lines.push_back(std::string("+1 key ") + key_of_move(move));
    }
    lines.insert(lines.end(), {"until win", "until menu", "+5 key escape"});
    HeadlessResult result = run(lines, 6000);
    unsetenv("VELMORA_LEVELS_DIR");
    std::vector<std::string> got = events(result);
    EXPECT_EQ(count_of(got, "your levels 3 in " + folder.string()), 1) << joined(result);
    EXPECT_EQ(count_of(got, "menu your level a.txt"), 1) << joined(result);
    EXPECT_EQ(count_of(got, "win"), 1) << joined(result);
    // Nothing in the folder was touched, and the player's progress is as it was.
    EXPECT_EQ(file_bytes(folder / "a.txt"), text);
    EXPECT_TRUE(fs::exists(folder / "b.txt"));
    EXPECT_EQ(progress_saved(), "velmora progress 2\nreached 1\nlevel 1 attempts 1\nend\n");
}

// A wall from top to bottom between the halves: they meet only over the edge.
std::vector<Record> wrap_needed()
{
    std::vector<Record> records;
    for (uint16_t row = 0; row <= 10; row++) records.push_back({2, 5, row});
    records.push_back({1, 3, 5});
    records.push_back({1, 7, 5});
    return records;
}

// The frame of the first key released from a frame on.
long key_up_after(const HeadlessResult& result, long from)
{
    for (const std::string& line : result.log) {
        long frame = std::stol(line);
        if (frame >= from && line.find(" key-up ") != std::string::npos) return frame;
    }
    return -1;
}

TEST_F(Flow, ANewThingIsExplainedAtItsFirstStartUntilTheFirstMoveAndNeverAgain)
{
    level(2, wrap_needed());
    game_start_at_level(2);
    // A key while the curtain still opens moves the halves but leaves the words;
    // the first move with them in view puts them away.
    HeadlessResult first = run({"until level 2", "until explain wrap", "+2 key up", "until rest", "+3 key down",
                                "until explain wrap done", "until rest", "+5 key r", "until level 2", "until rest",
                                "+20 key escape"});
    std::vector<std::string> got = events(first);
    EXPECT_EQ(count_of(got, "explain wrap"), 1) << joined(first);
    EXPECT_EQ(count_of(got, "explain wrap done"), 1) << "not again after the restart key\n" << joined(first);
    EXPECT_EQ(count_of(got, "level 2"), 2);
    long shown = frame_of(first, "explain wrap"), done = frame_of(first, "explain wrap done");
    EXPECT_LE(shown, frame_of(first, "level 2") + 1) << "up as the level starts";
    long early_key = key_up_after(first, shown);
    EXPECT_LT(early_key, frame_of(first, "level 2") + 10) << "pressed under the curtain";
    EXPECT_EQ(done, key_up_after(first, early_key + 1)) << "put away by the next move's key, in the frame it is released";
    EXPECT_NE(progress_saved().find("\nseen wrap\n"), std::string::npos) << progress_saved();

    // The next run of the program remembers it from the progress file.
    game = GameRecord{};
    game_start_at_level(2);
    HeadlessResult again = run({"until level 2", "until rest", "+20 key escape"});
    EXPECT_EQ(count_of(events(again), "explain wrap"), 0) << joined(again);
}

// Frame by frame around a death: a half breaking, the closing curtain, and
// the white pixels of the picture drawn.
struct DeathFrame {
    bool cracked, closing;
    int white;
};
std::map<uint64_t, DeathFrame> death_frames;
void record_death_frame(uint64_t frame)
{
    DeathFrame seen{false, false, 0};
    PtrList* hearts = entity_list(TAG_HEART);
    for (uint32_t i = 0; i < hearts->count; i++) seen.cracked = seen.cracked || ((const HeartPiece*)hearts->items[i])->cracked;
    ptrlist_free(hearts);
    const Curtain* curtain = (const Curtain*)entity_find(TAG_CURTAIN);
    seen.closing = curtain && !curtain->opening;
    if (renderer.current_screen)
        for (uint32_t i = 0; i < renderer.current_screen->canvas->pixel_count; i++)
            seen.white += renderer.current_screen->canvas->pixels[i] == 0xFFFFFFFFu;
    death_frames[frame] = seen;
}

long first_closing(long from)
{
    for (const auto& [frame, seen] : death_frames)
        if ((long)frame >= from && seen.closing) return (long)frame;
    return -1;
}

TEST_F(Flow, ADeathShowsTheHalfBreakingBeforeTheCurtainAndAnyKeyClosesItAtOnce)
{
    level(1, SPIKES_BELOW);
    game_start_at_level(1);
    death_frames.clear();
    probe = record_death_frame;
    HeadlessResult result = run({"until level 1", "until rest", "+1 key down", "until death", "until level 1", "+5 key escape"});
    long death = frame_of(result, "death"), curtain = first_closing(death);
    ASSERT_GT(death, 0) << joined(result);
    // 400 ms of the half breaking at 60 Hz, then the curtain.
    EXPECT_NEAR(curtain - death, 24, 1) << joined(result);
    int before = death_frames.at((uint64_t)death - 1).white, flashes = 0;
    for (long frame = death; frame < curtain; frame++) {
        const DeathFrame& seen = death_frames.at((uint64_t)frame);
        EXPECT_TRUE(seen.cracked) << "frame " << frame;
        EXPECT_FALSE(seen.closing) << "frame " << frame;
        flashes += seen.white > before + 20;
    }
    EXPECT_GT(flashes, 0) << "the breaking half flashes white";
    EXPECT_EQ(death_frames.at((uint64_t)curtain - 1).white, before) << "and no longer as the curtain comes";
    EXPECT_EQ(count_of(events(result), "sound assets/sounds/died.wav"), 1);

    // A key while it breaks closes the curtain in that very frame.
    game = GameRecord{};
    game_start_at_level(1);
    death_frames.clear();
    HeadlessResult skipped = run({"until level 1", "until rest", "+1 key down", "until death", "+3 key z",
                                  "until level 1", "+5 key escape"});
    long skipped_death = frame_of(skipped, "death");
    EXPECT_EQ(first_closing(skipped_death), key_up_after(skipped, skipped_death)) << joined(skipped);
    EXPECT_EQ(count_of(events(skipped), "level 1"), 2) << joined(skipped);
}

// And from the board's lines, right again, the editor's keys.
TEST_F(Flow, TheHelpPagesBoardLinesAreReachedByRightAndLeftBackToTheKeys)
{
    game_start_at_level(1);
    run({"until level 1", "+5 key escape"});  // progress saved: the next start opens on the menu
    game = GameRecord{};
    static size_t board_lines;
    board_lines = 0;
    probe = [](uint64_t) {
        const Menu* menu = (const Menu*)entity_find(TAG_MENU);
        if (menu && menu->page == MenuPage::HelpBoard) board_lines = menu->lines.size();
    };
    HeadlessResult result = run({"until menu main 0", "+1 key down", "+1 key down", "+1 key down", "+1 key down",
                                 "+1 key enter", "until menu help 10", "+1 key right", "+5 key right",
                                 "+5 key left", "+5 key left", "until menu help 10", "+1 key right",
                                 "+5 key right", "+5 key enter", "+5 key enter", "+5 key enter",
                                 "until menu main 4", "+1 key escape"});
    // One line for every picture an explanation has, then Back.
    size_t parts = 0;
    for (Lesson lesson : LESSONS) parts += lesson_text(lesson).parts.size();
    EXPECT_EQ(board_lines, parts + 1);
    EXPECT_EQ(count_of(events(result), "menu help board " + std::to_string(parts)), 4) << joined(result);
    // The editor's eleven keys, then Back.
    EXPECT_EQ(count_of(events(result), "menu help editor 11"), 2) << joined(result);
    EXPECT_EQ(count_of(events(result), "menu help 10"), 3) << joined(result);
}

// Won with one right move: the left half steps onto the right half, which a
// wall holds.
const char* const ONE_MOVE_TEXT = "name One step\ngrid\n...........\n...........\n...........\n...........\n"
                                  "...........\n....LR#....\n...........\n...........\n...........\n"
                                  "...........\n...........\n";

// The texts of the menu's lines as the probe saw them last: each line's
// first cell, told by the pixels the font draws for a text.
std::string menu_line_seen;
std::vector<std::string> menu_texts_sought;
uint64_t widest_fault_line = 0;
void see_menu_notice(uint64_t)
{
    const Menu* menu = (const Menu*)entity_find(TAG_MENU);
    if (!menu || menu->lines.empty() || menu->lines.back().cells.empty()) return;
    const Canvas* shown = menu->lines.back().cells[0];
    for (const std::string& text : menu_texts_sought) {
        Canvas* drawn = canvas_new(font_measure(game.assets.font, text.c_str()));
        font_render(game.assets.font, text.c_str(), drawn);
        if (drawn->width == shown->width && drawn->height == shown->height &&
            std::equal(drawn->pixels, drawn->pixels + drawn->pixel_count, shown->pixels))
            menu_line_seen = text + " " + std::to_string(drawn->width);
        canvas_free(drawn);
    }
    // The line of every fault, also those no clipboard here can hold.
    for (CodeFault fault : {CodeFault::cut, CodeFault::too_long, CodeFault::altered, CodeFault::other_kind,
                            CodeFault::other_version, CodeFault::not_a_level})
        widest_fault_line = std::max<uint64_t>(widest_fault_line, size_width(font_measure(game.assets.font, code_fault_line(fault))));
}

TEST_F(Flow, PlayACodePlaysTheClipboardsLevelAndSaysWhyItCannotInOneLine)
{
    game_start_at_level(1);
    run({"until level 1", "+5 key escape"});  // progress saved: the next start opens on the menu
    LevelText level;
    std::string error;
    ASSERT_TRUE(level_text_parse(ONE_MOVE_TEXT, level, error)) << error;
    const std::string code = level_code(level);
    const std::vector<const char*> to_the_line = {"until menu main 0", "+1 key up", "+1 key up",
                                                  "until menu main 7", "+1 key enter"};

    // Pasted with the line end a chat adds: played as a level of the player's
    // own, won at its par, then the menu again with nothing kept.
    clipboard_set((code + "\r\n").c_str());
    const std::string progress_before = progress_saved();
    game = GameRecord{};  // a new start of the program
    std::vector<const char*> lines = to_the_line;
    lines.insert(lines.end(), {"until level 1", "until rest", "+1 key right", "until win", "until menu", "+5 key escape"});
    HeadlessResult played = run(lines);
    std::vector<std::string> got = events(played);
    EXPECT_EQ(count_of(got, "menu code"), 1) << joined(played);
    EXPECT_EQ(count_of(got, "level code"), 1) << joined(played);
    EXPECT_EQ(count_of(got, "win"), 1) << joined(played);
    EXPECT_EQ(progress_saved(), progress_before);

    // The right half walled in on all four sides: the left never reaches it.
    LevelText walled = level;
    walled.grid[4] = ".....#.....";
    walled.grid[5] = "....L#R#...";
    walled.grid[6] = "......#....";
    walled.grid[4][6] = '#';
    std::string altered = code;
    altered[4] = altered[4] == 'A' ? 'B' : 'A';
    const std::pair<std::string, const char*> refused[] = {
        {"", "No level code copied"},
        {"Have a look at this level!", "No level code copied"},
        {code.substr(0, 8), "The code is cut short"},
        {altered, "Code altered or cut"},
        {code + std::string(LEVEL_CODE_MAX_CHARS, 'A'), "The code is too long"},
        {replay_code(Replay{1, "R"}), "That is a replay code"},
        {level_code(walled), "Level cannot be won"},
    };
    for (const auto& [text, line] : refused) {
        clipboard_set(text.c_str());
        game = GameRecord{};  // a new start of the program
        menu_line_seen.clear();
        menu_texts_sought = {line};
        probe = see_menu_notice;
        lines = to_the_line;
        lines.insert(lines.end(), {"+10 key escape"});
        HeadlessResult result = run(lines);
        probe = nullptr;
        std::vector<std::string> seen = events(result);
        // One line on the menu, in the board's window (104 pixels across).
        ASSERT_EQ(menu_line_seen.rfind(line, 0), 0u) << text << "\n" << joined(result);
        EXPECT_LE(std::stoi(menu_line_seen.substr(strlen(line) + 1)), 104) << line;
        // Said in the log too, and nothing else happened.
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("code refused: ", 0) == 0; }), 1)
            << joined(result);
        EXPECT_EQ(count_of(seen, "menu code"), 0) << joined(result);
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("level ", 0) == 0; }), 0)
            << joined(result);
    }
    EXPECT_LE(widest_fault_line, 104u);
}

TEST_F(Flow, APlayerWhoCameInByACodeContinuesAtLevelOne)
{
    // No progress: a code is the first thing played, then the menu.
    LevelText level;
    std::string error, why;
    ASSERT_TRUE(level_text_parse(ONE_MOVE_TEXT, level, error)) << error;
    ASSERT_TRUE(game_start_level_code(level_code(level).c_str(), &why)) << why;
    HeadlessResult result = run({"until level 1", "until rest", "+1 key right", "until menu main 0", "+1 key enter",
                                 "until level 1", "+5 key escape"});
    EXPECT_EQ(count_of(events(result), "menu level 1"), 1) << joined(result);
}

}  // namespace
