// The progress file: its text both ways, the files it refuses, and its writes.
#include "game/front/progress.h"
#include "game/front/card.h"
#include "game/state.h"

#include "core/files.h"
#include "core/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The state folder the host hands the game, here one per test.
std::string state_dir;
std::string in_state_dir(const char* name) { return state_dir + "/" + name; }

class ProgressFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = platform();
        state_dir = dir.file("state");
        // The host makes the folder before it hands out a path in it.
        fs::create_directories(state_dir);
        PlatformServices services = platform();
        services.user_file = in_state_dir;
        platform_install(services);
        game.progress = Progress{}, game.progress_file = ProgressFileState{};
        // Seven levels ship, as the content's index would say.
        LevelIndex seven;
        seven.levels.assign(7, ShippedLevel{1, "A level"});
        level_index_use(seven);
    }
    void TearDown() override
    {
        platform_install(saved);
        game.progress = Progress{}, game.progress_file = ProgressFileState{};
    }
    PlatformServices saved;
    void put(const std::string& text)
    {
        fs::create_directories(dir.file("state"));
        std::ofstream(progress_path(), std::ios::binary) << text;
    }
    std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempDir dir;
};

TEST_F(ProgressFile, WinsAndLevelStartsRoundTripThroughTheFile)
{
    progress_level_reached(1);
    progress_level_won(1, 9);
    progress_level_won(1, 7);   // better
    progress_level_won(1, 12);  // worse: kept at 7
    progress_level_won(2, 8);
    progress_level_reached(2);  // behind: nothing changes
    // No par file here: the wins earn clean and unaided, not par. Level 1 was
    // started, so its win is timed (no time passed: the least there is) and
    // begins a run.
    EXPECT_EQ(read(progress_path()), "velmora progress 2\nreached 3\nlevel 1 best 7 time 1 attempts 1 marks cu split 1\n"
                                     "level 2 best 8 attempts 1 marks cu\nend\n");
    EXPECT_FALSE(fs::exists(progress_path() + ".tmp")) << "the temporary file is renamed over it";

    game.progress = Progress{}, game.progress_file = ProgressFileState{};
    progress_load();
    EXPECT_EQ(game.progress.reached, 3);
    EXPECT_EQ(progress_level(game.progress, 1).best, 7);
    EXPECT_EQ(progress_level(game.progress, 2).best, 8);
    EXPECT_EQ(progress_level(game.progress, 3).best, 0);

    // The last level stays the furthest once it is won.
    progress_level_won(7, 30);
    EXPECT_EQ(game.progress.reached, 7);
}

TEST_F(ProgressFile, AFileThatCannotBeTrustedIsSetAsideAndTheGameStartsFresh)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const Case CASES[] = {
        {"empty", ""},
        {"cut short", "velmora progress 1\nreached 4\nbest 1 "},
        {"without its end", "velmora progress 1\nreached 4\n"},
        {"newer", "velmora progress 3\nreached 4\nend\n"},
        {"a level twice", "velmora progress 2\nreached 4\nlevel 1 best 5\nlevel 1 best 4\nend\n"},
        {"a name twice", "velmora progress 2\nreached 4\nlevel 1 best 5 best 4\nend\n"},
        {"an unknown name", "velmora progress 2\nreached 4\nlevel 1 stars 5\nend\n"},
        {"a name without its number", "velmora progress 2\nreached 4\nlevel 1 best\nend\n"},
        {"an unknown mark", "velmora progress 2\nreached 4\nlevel 1 marks px\nend\n"},
        {"a mark twice", "velmora progress 2\nreached 4\nlevel 1 marks pp\nend\n"},
        {"a best line in version 2", "velmora progress 2\nreached 4\nbest 1 5\nend\n"},
        {"garbage", "\x89PNG\r\n\x1a\n\x01\x02"},
        {"a bad number", "velmora progress 1\nreached four\nend\n"},
        {"no level reached", "velmora progress 1\nbest 1 6\nend\n"},
        {"a best of no moves", "velmora progress 1\nreached 2\nbest 1 0\nend\n"},
        {"lines after the end", "velmora progress 1\nreached 2\nend\nreached 7\n"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        game.progress = Progress{}, game.progress_file = ProgressFileState{};
        fs::remove(progress_path() + ".bad");
        put(c.text);
        testing::internal::CaptureStderr();
        progress_load();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(game.progress.reached, 0);
        EXPECT_FALSE(fs::exists(progress_path()));
        EXPECT_EQ(read(progress_path() + ".bad"), c.text) << "kept as it was";
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("set aside"), std::string::npos) << said;
    }
}

TEST_F(ProgressFile, WindowsLineEndsAndNoLastLineEndAreRead)
{
    for (const char* text : {"velmora progress 1\r\nreached 3\r\nbest 2 6\r\nend\r\n",
                             "velmora progress 1\nreached 3\nbest 2 6\nend"}) {
        SCOPED_TRACE(text);
        game.progress = Progress{}, game.progress_file = ProgressFileState{};
        put(text);
        progress_load();
        EXPECT_EQ(game.progress.reached, 3);
        EXPECT_EQ(progress_level(game.progress, 2).best, 6);
        EXPECT_EQ(read(progress_path()), text) << "left as it is";
    }
}

// A second bad file gets a name of its own and the one set aside before is
// kept as it was; a file far too large is set aside without being read.
TEST_F(ProgressFile, EveryFileSetAsideIsKept)
{
    put("the first bad file\n");
    progress_load();
    game.progress = Progress{}, game.progress_file = ProgressFileState{};
    put("the second\n");
    progress_load();
    game.progress = Progress{}, game.progress_file = ProgressFileState{};
    put("");
    fs::resize_file(progress_path(), 1ull << 30);  // 1 GB, sparse
    uint64_t before = file_bytes_read();
    testing::internal::CaptureStderr();
    progress_load();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LE(file_bytes_read() - before, PROGRESS_FILE_LIMIT) << "the large file is not read";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("1073741824 bytes"), std::string::npos) << said;
    EXPECT_EQ(read(progress_path() + ".bad"), "the first bad file\n");
    EXPECT_EQ(read(progress_path() + ".bad.2"), "the second\n");
    EXPECT_EQ(fs::file_size(progress_path() + ".bad.3"), 1ull << 30);
    EXPECT_FALSE(fs::exists(progress_path()));
    progress_level_reached(1);
    EXPECT_EQ(read(progress_path()), "velmora progress 2\nreached 1\nlevel 1 attempts 1\nend\n");
}

// A file that is there but cannot be read says nothing of what it holds: it is
// named with the system's reason and left as it is, nothing is written over
// it, and once it can be read again a save goes on from what it holds.
TEST_F(ProgressFile, AFileThatCannotBeReadIsLeftAsItIsUntilItCanBe)
{
    fs::create_directories(progress_path());  // a folder in its place
    testing::internal::CaptureStderr();
    progress_load();
    progress_level_reached(2);
    progress_level_won(2, 9);
    progress_forget();
    progress_level_won(1, 9);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(progress_path() + " cannot be read (there is a folder in its place)"), std::string::npos)
        << said;
    EXPECT_NE(said.find("progress will not be kept until it can be read"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_directory(progress_path()));
    EXPECT_TRUE(fs::is_empty(progress_path()));
    EXPECT_FALSE(fs::exists(progress_path() + ".bad"));
    EXPECT_EQ(game.progress.reached, 2) << "kept in memory for this session";

    fs::remove(progress_path());
    put("velmora progress 1\nreached 4\nbest 1 5\nend\n");
    testing::internal::CaptureStderr();
    progress_level_won(3, 20);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("can be read again"), std::string::npos) << said;
    EXPECT_EQ(read(progress_path()),
              "velmora progress 2\nreached 4\nlevel 1 best 5 marks cu\nlevel 3 best 20 marks cu\nend\n");
}

TEST_F(ProgressFile, AFileWithoutPermissionIsNotTakenForABadOne)
{
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file (the bad-environment test runs this as nobody)";
    put("velmora progress 1\nreached 4\nend\n");
    fs::permissions(progress_path(), fs::perms::none);
    testing::internal::CaptureStderr();
    progress_load();
    progress_level_reached(1);
    std::string said = testing::internal::GetCapturedStderr();
    fs::permissions(progress_path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(said.find(std::string("cannot be read (") + strerror(EACCES) + ")"), std::string::npos) << said;
    EXPECT_EQ(read(progress_path()), "velmora progress 1\nreached 4\nend\n");
    EXPECT_FALSE(fs::exists(progress_path() + ".bad"));
}

TEST_F(ProgressFile, ALevelBeyondTheLastIsBroughtBack)
{
    put("velmora progress 1\nreached 40\nbest 3 11\nbest 9 5\nend\n");
    progress_load();
    EXPECT_EQ(game.progress.reached, progress_levels());
    EXPECT_EQ(progress_level(game.progress, 3).best, 11);
    EXPECT_EQ(progress_level(game.progress, 9).best, 5) << "kept for a game with more levels";
    EXPECT_TRUE(fs::exists(progress_path()));
}

TEST_F(ProgressFile, AFailedWriteSaysSoOnceAndPlayGoesOn)
{
    // The state folder's place is taken by a file: nothing can be written.
    fs::remove_all(dir.file("state"));
    std::ofstream(dir.file("state")) << "in the way";
    progress_load();
    testing::internal::CaptureStderr();
    progress_level_reached(1);
    progress_level_reached(2);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot save"), std::string::npos) << said;
    EXPECT_EQ(game.progress.reached, 2) << "kept in memory for this session";
}

TEST_F(ProgressFile, ANewGameForgetsTheFile)
{
    progress_level_reached(3);
    ASSERT_TRUE(fs::exists(progress_path()));
    progress_forget();
    EXPECT_FALSE(fs::exists(progress_path()));
    EXPECT_EQ(game.progress.reached, 0);
}

// Pars where the game reads them, relative to the working folder.
class ProgressRecords : public ProgressFile {
protected:
    void SetUp() override
    {
        ProgressFile::SetUp();
        home = fs::current_path();
        fs::create_directories(dir.file("game/assets/levels"));
        std::ofstream(dir.file("game/assets/levels/level1.par")) << "6\n";
        std::ofstream(dir.file("game/assets/levels/level2.par")) << "8\n";
        fs::current_path(dir.file("game"));
        game.history = History{}, game.run = RunClock{}, game.replays = Replays{};
    }
    void TearDown() override
    {
        fs::current_path(home);
        game.history = History{}, game.run = RunClock{}, game.replays = Replays{}, game.course = Course{};
        ProgressFile::TearDown();
    }
    // A start of the level, play for ms, and a win in moves after the undos
    // and hints given.
    void play(uint8_t level, double ms, uint16_t moves, int undos = 0, uint16_t hints = 0)
    {
        progress_level_reached(level);
        progress_clock_tick(ms);
        game.history.log = std::string((size_t)undos, 'Z');
        game.history.hints = hints;
        progress_level_won(level, moves);
        game.history = History{};
    }
    fs::path home;
};

TEST_F(ProgressRecords, AVersionOneFileIsReadAndWrittenAsVersionTwoAtTheNextSave)
{
    const std::string v1 = "velmora progress 1\nreached 3\nbest 1 6\nbest 2 9\nseen undo hint\nend\n";
    put(v1);
    progress_load();
    EXPECT_EQ(read(progress_path()), v1) << "read as it is, not set aside";
    EXPECT_FALSE(fs::exists(progress_path() + ".bad"));
    EXPECT_EQ(game.progress.reached, 3);
    EXPECT_TRUE(progress_level(game.progress, 1).par) << "a best at par proves the mark";
    EXPECT_FALSE(progress_level(game.progress, 2).par);
    progress_level_reached(3);
    EXPECT_EQ(read(progress_path()), "velmora progress 2\nreached 3\nseen undo hint\nlevel 1 best 6 marks p\n"
                                     "level 2 best 9\nlevel 3 attempts 1\nend\n");
}

TEST_F(ProgressRecords, TheTextReadsBackWhateverTheOrderOfItsNames)
{
    Progress p;
    std::string why;
    ASSERT_TRUE(progress_parse("velmora progress 2\nreached 2\nseen\n"
                               "level 2 split 9000 marks uc hints 3 undos 2 attempts 4 time 8000 best 12\nend\n",
                               p, why))
        << why;
    LevelStats want{12, 8000, 4, 2, 3, 9000, false, true, true};
    EXPECT_EQ(progress_level(p, 2), want);
    EXPECT_EQ(progress_level(p, 1), LevelStats{});
    EXPECT_EQ(progress_text(p), "velmora progress 2\nreached 2\n"
                                "level 2 best 12 time 8000 attempts 4 undos 2 hints 3 marks cu split 9000\nend\n");
}

// Each mark is earned by a win that deserves it and kept after; the best moves
// and time are the least of any win, the counts add up.
TEST_F(ProgressRecords, WinsKeepTheBestAndEarnTheMarksForGood)
{
    struct Win {
        double ms;
        uint16_t moves;
        int undos;
        uint16_t hints;
        const char* marks;  // after this win
    };
    const Win WINS[] = {
        {9000, 9, 2, 1, "-"},    // over par, with undos and a hint
        {7000, 6, 1, 0, "pu"},   // at par, unaided
        {8000, 5, 0, 2, "pcu"},  // under par, clean: the marks before stay
        {6000, 12, 3, 3, "pcu"},
    };
    for (const Win& w : WINS) {
        play(1, w.ms, w.moves, w.undos, w.hints);
        EXPECT_EQ(progress_marks_text(progress_level(game.progress, 1)), w.marks) << w.moves;
    }
    const LevelStats& r = progress_level(game.progress, 1);
    EXPECT_EQ(r.best, 5);
    EXPECT_EQ(r.time_ms, 6000u);
    EXPECT_EQ(r.attempts, 4u);
    EXPECT_EQ(r.undos, 6u);
    EXPECT_EQ(r.hints, 6u);
    // Watching a replay's win records nothing.
    game.replays.playing = true;
    progress_level_won(1, 1);
    EXPECT_EQ(progress_level(game.progress, 1).best, 5);
}

// A run goes from level 1 through each next level; its split at each level is
// measured against the best one, which the file keeps. A death's start goes on
// with the level's clock; a level entered out of turn ends the run.
TEST_F(ProgressRecords, ARunsSplitsAreMeasuredAgainstTheBestAndKept)
{
    play(1, 1000, 6);
    play(2, 500, 8);
    EXPECT_EQ(progress_level(game.progress, 2).split_ms, 1500u);
    EXPECT_FALSE(game.run.split_had_best);

    play(1, 800, 6);
    EXPECT_EQ(game.run.split_gain_ms, -200);
    progress_level_reached(2);
    progress_clock_tick(600);
    game.history.log = "R";  // a death: the same level starts again
    progress_level_reached(2);
    progress_clock_tick(300);
    progress_level_won(2, 8);
    EXPECT_EQ(game.run.split_ms, 1700u);
    EXPECT_EQ(game.run.split_gain_ms, 200);
    EXPECT_EQ(progress_level(game.progress, 1).split_ms, 800u);
    EXPECT_EQ(progress_level(game.progress, 2).split_ms, 1500u) << "the better split stays";
    EXPECT_EQ(progress_level(game.progress, 2).time_ms, 500u);

    game.history = History{};
    play(2, 100, 8);  // out of turn: no run
    EXPECT_FALSE(game.run.run_on);
    EXPECT_EQ(progress_level(game.progress, 2).split_ms, 1500u);
    EXPECT_EQ(progress_level(game.progress, 2).time_ms, 100u);

    game.progress = Progress{}, game.progress_file = ProgressFileState{};
    progress_load();
    EXPECT_EQ(progress_level(game.progress, 2).split_ms, 1500u) << "kept in the file";

    // An attempt kept by an earlier program and resumed: how long it took
    // before is not known, so it sets no time, and starts no run.
    game.run = RunClock{};
    game.course.resume_pending = true;
    progress_level_reached(1);
    game.course.resume_pending = false;
    progress_clock_tick(10);
    progress_level_won(1, 6);
    EXPECT_EQ(progress_level(game.progress, 1).time_ms, 800u);
    EXPECT_FALSE(game.run.run_on);
}

TEST(ProgressTimes, TimesAndSplitsReadAsAClockDoes)
{
    const std::pair<uint32_t, const char*> TIMES[] = {
        {0, "-"}, {99, "0.0"}, {12345, "12.3"}, {59999, "59.9"}, {245600, "4:05.6"}, {3723000, "1:02:03"},
    };
    for (const auto& [ms, text] : TIMES) EXPECT_EQ(progress_time_text(ms), text) << ms;
    const std::pair<int64_t, const char*> SPLITS[] = {{-1234, "-1.2"}, {400, "+0.4"}, {0, "+0.0"}, {-61000, "-61.0"}};
    for (const auto& [gain, text] : SPLITS) EXPECT_EQ(card_split_text(gain), text) << gain;
}

}  // namespace
