// Making a level, end to end in the headless host with the built content: by
// keys and by taps, proven, tried, kept, listed and played; and the names the
// kept files get.
#include "game/front/editor.h"
#include "game/state.h"

#include "core/platform.h"
#include "game/host_api.h"
#include "rules/code.h"
#include "rules/level_text.h"
#include "support/headless_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Won with one right move: the right half is held by a wall, the left half
// steps onto it.
const std::vector<std::string> ONE_MOVE = {
    "...........", "...........", "...........", "...........", "...........", "....LR#....",
    "...........", "...........", "...........", "...........", "...........",
};

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::current_path();
        fs::create_directories(dir.path() / "assets" / "levels");
        for (const char* part : {"img", "fonts", "videos", "sounds", "shaders", "manifest.txt"})
            fs::create_symlink(fs::path(VELMORA_BUILT_ASSETS) / part, dir.path() / "assets" / part);
        // Every shipped level stands in as the one-move level: the test
        // reaches the menu through level 1.
        for (int n = 1; n <= 7; n++) {
            uint8_t records[3][10] = {{2, 0, 6, 0, 5}, {1, 0, 5, 0, 5}, {1, 0, 4, 0, 5}};
            std::ofstream(dir.path() / "assets" / "levels" / ("level" + std::to_string(n) + ".tx"), std::ios::binary)
                .write((const char*)records, sizeof records);
        }
        fs::current_path(dir.path());
        folder = dir.path() / "my levels";
        setenv("VELMORA_STATE_DIR", (dir.path() / "state").c_str(), 1);
        setenv("VELMORA_DATA_DIR", dir.path().c_str(), 1);
        setenv("VELMORA_LEVELS_DIR", folder.c_str(), 1);
        game = GameRecord{};
        game_start_at_level(1);
    }
    void TearDown() override
    {
        fs::current_path(home);
        unsetenv("VELMORA_STATE_DIR");
        unsetenv("VELMORA_DATA_DIR");
        unsetenv("VELMORA_LEVELS_DIR");
    }

    // From level 1, Enter opens the menu; up twice from its first line is "Make a level".
    HeadlessResult run(std::vector<std::string> lines, uint64_t frames = 3000)
    {
        lines.insert(lines.begin(), {"until level 1", "until rest", "+1 key enter", "until menu main 0", "+1 key up",
                                     "+1 key up", "+1 key up", "+1 key enter", "until editor"});
        HeadlessOptions options;
        options.frame_limit = frames;
        return run_script_lines(lines, options);
    }

    std::vector<std::string> kept_files() const
    {
        std::vector<std::string> files;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
            files.push_back(entry.path().filename().string());
        return files;
    }

    TempDir dir;
    fs::path home, folder;
};

int count_of(const HeadlessResult& result, const std::string& event)
{
    std::vector<std::string> got = log_events(result);
    return (int)std::count(got.begin(), got.end(), event);
}

// The events in the order the test expects them, each after the one before.
::testing::AssertionResult in_order(const HeadlessResult& result, const std::vector<std::string>& expected)
{
    std::vector<std::string> got = log_events(result);
    auto at = got.begin();
    for (const std::string& event : expected) {
        at = std::find(at, got.end(), event);
        if (at == got.end()) {
            std::string log;
            for (const std::string& line : result.log)
                if (line.find(" key-") == std::string::npos) log += line + "\n";
            return ::testing::AssertionFailure() << "no \"" << event << "\" in its place; the log:\n" << log;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// Where a world point is on the default 1280 x 720 display (scale 5, no border).
std::string tap(float x, float y)
{
    return "+1 tap " + std::to_string((int)((128.0f + x) * 5.0f) + 2) + " " + std::to_string((int)((72.0f - y) * 5.0f) + 2);
}
std::string tap_cell(int bx, int by) { return tap((float)bx * 10.0f, (float)by * 10.0f - 11.0f); }
std::string tap_tool(int t) { return tap(t % 2 ? -80.0f : -100.0f, 32.0f - (float)(t / 2) * 12.0f); }
std::string tap_action(int a) { return tap(a % 2 ? -76.0f : -104.0f, -30.0f - (float)(a / 2) * 12.0f); }

TEST_F(Editor, ALevelMadeByKeysIsProvenTriedKeptListedAndPlayed)
{
    HeadlessResult result = run({
        // The cursor starts on the middle cell with the wall chosen.
        "+1 key right", "+1 key space",                   // wall
        "+1 key left", "+1 key 57", "+1 key space",       // 9: the right half
        "+1 key left", "+1 key 9", "+1 key space",        // Tab: on to the left half
        "until editor winnable par 1",
        "+1 key t", "until level 1", "until rest", "+1 key right", "until editor back",  // a win comes back
        "+2 key t", "until level 1", "until rest", "+1 key escape", "until editor",
        "+1 key k", "+1 text My first level!", "+1 key backspace", "+1 key enter",
        "until editor kept My-first-level.txt",
        "+1 key escape", "until menu main 0", "+1 key up", "+1 key up", "+1 key up", "+1 key up", "+1 key enter", "until menu yours 0",
        "+1 key enter", "until rest", "+1 key right", "until win", "until menu", "+5 key escape",
    });
    EXPECT_TRUE(in_order(result, {"editor", "editor winnable par 1", "editor try", "level code", "win",
                                  "editor back", "editor", "editor try", "editor back", "editor name",
                                  "editor kept My-first-level.txt", "menu", "your levels 1 in " + folder.string(),
                                  "menu your level My-first-level.txt", "win", "menu"}));

    ASSERT_EQ(kept_files(), std::vector<std::string>{"My-first-level.txt"});
    std::ifstream in(folder / "My-first-level.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LevelText kept;
    std::string error;
    ASSERT_TRUE(level_text_parse(text, kept, error)) << error << "\n" << text;
    EXPECT_EQ(kept.name, "My first level");  // the backspace took the '!'
    EXPECT_EQ(kept.grid, ONE_MOVE);
}

TEST_F(Editor, TapsPlaceAndChooseUndoAndRedoReproveAndOnlyAWinnableLevelIsKeptOrCoded)
{
    clipboard_set("");
    HeadlessResult result = run({
        tap_tool(8), tap_cell(0, 0), tap_tool(9), tap_cell(-1, 0),
        "until editor not winnable", "+1 key k", "+1 key c", "+1 text ignored",
        tap_tool(1), tap_cell(1, 0), "until editor winnable par 1",
        "+1 key z", "until editor not winnable", "+1 key y", "until editor winnable par 1",
        tap_action(2), "+5 key escape", "until menu", "+5 key escape",
    });
    EXPECT_TRUE(in_order(result, {"editor not winnable", "editor refused not kept", "editor refused no code",
                                  "editor winnable par 1", "editor undo", "editor not winnable", "editor redo",
                                  "editor winnable par 1", "menu"}));
    EXPECT_TRUE(kept_files().empty());
    // The code tapped for is the level, and nothing else was copied.
    std::string code = clipboard_get();
    EXPECT_EQ(count_of(result, "editor code " + code), 1);
    LevelText coded;
    std::string why;
    ASSERT_TRUE(level_code_parse(code, coded, why)) << why;
    EXPECT_EQ(coded.grid, ONE_MOVE);
}

// With no keyboard (a pad's Start, the page's menu button on a phone), Enter
// keeps the level under a name of the game's.
TEST_F(Editor, WithNoNameTypedEnterKeepsItUnderTheGamesName)
{
    HeadlessResult result = run({
        tap_tool(8), tap_cell(0, 0), tap_tool(9), tap_cell(-1, 0), tap_tool(1), tap_cell(1, 0),
        "until editor winnable par 1", tap_action(1), "until editor name", "+1 key enter",
        "until editor kept My-level.txt", "+5 key escape", "until menu", "+5 key escape",
    });
    EXPECT_TRUE(in_order(result, {"editor winnable par 1", "editor name", "editor kept My-level.txt", "menu"}));
    EXPECT_EQ(kept_files(), std::vector<std::string>{"My-level.txt"});
}

TEST(EditorFileName, IsSafeInAnyFolder)
{
    const struct {
        const char* name;
        const char* file;
    } CASES[] = {
        {"My first level!", "My-first-level.txt"},
        {"../../etc/passwd", "etcpasswd.txt"},
        {"..\\..\\Windows\\win.ini", "Windowswinini.txt"},
        {".hidden", "hidden.txt"},
        {"..", "level.txt"},
        {"", "level.txt"},
        {"  spaced -_ out  ", "spaced-out.txt"},
        {"caf\xc3\xa9 au lait", "caf-au-lait.txt"},
        {"CON", "level-CON.txt"},
        {"nul", "level-nul.txt"},
        {"Com1", "level-Com1.txt"},
        {"a:b*c?d\"e<f>g|h", "abcdefgh.txt"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz012345.txt"},
    };
    for (const auto& c : CASES) EXPECT_EQ(editor_file_name(c.name), c.file) << "name \"" << c.name << "\"";
}

TEST(EditorFileName, AKeptLevelNeverWritesOverAnotherOrOutsideTheFolder)
{
    TempDir dir;
    fs::path folder = dir.path() / "levels";
    fs::create_directories(folder);
    std::ofstream(folder / "Twins.txt") << "kept before";
    std::ofstream(folder / "Twins-2.txt") << "kept before";
    EXPECT_EQ(fs::path(editor_keep_path(folder.string(), "Twins")), folder / "Twins-3.txt");
    for (const char* name : {"../up", "/abs/olute", "..", "a/../../b"}) {
        fs::path path = editor_keep_path(folder.string(), name);
        EXPECT_EQ(path.parent_path(), folder) << name;
    }
}

}  // namespace
