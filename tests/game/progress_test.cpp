// The progress file: its text both ways, the files it refuses, and its writes.
#include "game/progress.h"

#include "core/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
        progress_reset_for_tests();
    }
    void TearDown() override
    {
        platform_install(saved);
        progress_reset_for_tests();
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
    EXPECT_EQ(read(progress_path()), "velmora progress 1\nreached 3\nbest 1 7\nbest 2 8\nend\n");
    EXPECT_FALSE(fs::exists(progress_path() + ".tmp")) << "the temporary file is renamed over it";

    progress_reset_for_tests();
    progress_load();
    EXPECT_EQ(progress.reached, 3);
    EXPECT_EQ(progress.best[1], 7);
    EXPECT_EQ(progress.best[2], 8);
    EXPECT_EQ(progress.best[3], 0);

    // The last level stays the furthest once it is won.
    progress_level_won(7, 30);
    EXPECT_EQ(progress.reached, 7);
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
        {"newer", "velmora progress 2\nreached 4\nend\n"},
        {"garbage", "\x89PNG\r\n\x1a\n\x01\x02"},
        {"a bad number", "velmora progress 1\nreached four\nend\n"},
        {"no level reached", "velmora progress 1\nbest 1 6\nend\n"},
        {"a best of no moves", "velmora progress 1\nreached 2\nbest 1 0\nend\n"},
        {"lines after the end", "velmora progress 1\nreached 2\nend\nreached 7\n"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        progress_reset_for_tests();
        fs::remove(progress_path() + ".bad");
        put(c.text);
        testing::internal::CaptureStderr();
        progress_load();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(progress.reached, 0);
        EXPECT_FALSE(fs::exists(progress_path()));
        EXPECT_EQ(read(progress_path() + ".bad"), c.text) << "kept as it was";
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("set aside"), std::string::npos) << said;
    }
}

TEST_F(ProgressFile, ALevelBeyondTheLastIsBroughtBack)
{
    put("velmora progress 1\nreached 40\nbest 3 11\nbest 9 5\nend\n");
    progress_load();
    EXPECT_EQ(progress.reached, PROGRESS_LEVELS);
    EXPECT_EQ(progress.best[3], 11);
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
    EXPECT_EQ(progress.reached, 2) << "kept in memory for this session";
}

TEST_F(ProgressFile, ANewGameForgetsTheFile)
{
    progress_level_reached(3);
    ASSERT_TRUE(fs::exists(progress_path()));
    progress_forget();
    EXPECT_FALSE(fs::exists(progress_path()));
    EXPECT_EQ(progress.reached, 0);
}

}  // namespace
