// Making a level, end to end in the headless host with the built content: by
// keys and by taps, proven, tried, kept, listed and played; and the names the
// kept files get.
#include "game/front/editor.h"
#include "game/state.h"

#include "core/keys.h"
#include "game/front/key_hints.h"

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

    // From level 1, Enter opens the menu; up three times from its first line is "Make a level".
    HeadlessResult run(std::vector<std::string> lines, uint64_t frames = 3000, HeadlessOptions options = {})
    {
        lines.insert(lines.begin(), {"until level 1", "until rest", "+1 key enter", "until menu main 0", "+1 key up",
                                     "+1 key up", "+1 key up", "+1 key enter", "until editor"});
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
// The palette's tiles in rows of 2, 3, 3 and 2, 14 apart, the rows 12 apart.
std::string tap_tool(int t)
{
    const int starts[] = {0, 2, 5, 8, 10};
    int row = 0;
    while (t >= starts[row + 1]) row++;
    float at = (float)(t - starts[row]) - (float)(starts[row + 1] - starts[row] - 1) / 2.0f;
    return tap(-90.0f + at * 14.0f, 32.0f - (float)row * 12.0f);
}
// The controls card's ten lines, 10 apart from y = 39 down; Try, Keep, Code,
// Undo and Redo are its seventh, eighth, ninth, fifth and sixth.
std::string tap_action(int a)
{
    const int lines[] = {6, 7, 8, 4, 5};
    return tap(90.0f, 34.0f - 10.0f * (float)lines[a]);
}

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

// The controls card names the editor's keys as the keyboard labels them, the
// player's own by their names, and while a name is typed what the keys do to
// it; a key the player chose does its work here. A tried level's card is a
// level's, its Escape going back to the editing.
TEST_F(Editor, TheCardNamesTheEditorsKeysTheChosenOnesByTheirNames)
{
    struct Case {
        const char* what;
        std::vector<std::pair<KeyCommand, uint8_t>> chosen;
        const char* undo;  // the keys pressed for undo and redo
        const char* redo;
        std::vector<std::string> lines;
        const char* tried_undo;
    } cases[] = {
        {"the game's keys", {}, "z", "y",
         {"WASD: move", "Space: put", "Tab: pick", "E: erase", "Z: undo", "Y: redo", "T: try", "K: keep", "C: code",
          "Esc: menu"},
         "Z: undo"},
        {"undo on Q, copy on F5", {{KEYCMD_UNDO, 'Q'}, {KEYCMD_COPY, KEY_F1 + 4}}, "q", "y",
         {"WASD: move", "Space: put", "Tab: pick", "E: erase", "Q: undo", "Y: redo", "T: try", "K: keep", "F5: code",
          "Esc: menu"},
         "Q: undo"},
        // The editor's own E gives way: E redoes, and erasing is left to the
        // palette's first tile.
        {"redo on E", {{KEYCMD_REDO, 'E'}}, "z", "e",
         {"WASD: move", "Space: put", "Tab: pick", "erase", "Z: undo", "E: redo", "T: try", "K: keep", "C: code",
          "Esc: menu"},
         "Z: undo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = GameRecord{};
        game_start_at_level(1);
        static std::vector<std::string> editing, naming, tried;
        editing.clear();
        naming.clear();
        tried.clear();
        HeadlessOptions options;
        for (const auto& [command, key] : c.chosen) options.settings.keys[command] = key;
        options.after_frame = [](uint64_t) {
            if (headless_noted("editor") && editing.empty()) editing = key_hints_card_lines();
            if (headless_noted("editor name") && naming.empty()) naming = key_hints_card_lines();
            if (headless_noted("editor try") && game_at_rest() && tried.empty()) tried = key_hints_card_lines();
        };
        HeadlessResult result = run({tap_tool(8), tap_cell(0, 0), tap_tool(9), tap_cell(-1, 0), tap_tool(1),
                                     tap_cell(1, 0), "until editor winnable par 1", std::string("+1 key ") + c.undo,
                                     "until editor undo", std::string("+1 key ") + c.redo, "until editor winnable par 1",
                                     "+1 key t", "until editor try", "until rest", "+1 key escape", "until editor back",
                                     "+1 key k", "until editor name", "+1 key escape", "until editor name cancelled",
                                     "+1 key escape", "until menu", "+5 key escape"},
                                    3000, options);
        EXPECT_TRUE(in_order(result, {"editor", "editor undo", "editor redo", "editor try", "editor back",
                                      "editor name", "editor name cancelled", "menu"}));
        EXPECT_EQ(editing, c.lines);
        EXPECT_EQ(naming, (std::vector<std::string>{"Type a name", "Enter: keep", "Bksp: delete", "Esc: cancel"}));
        auto has = [](const std::vector<std::string>& card, const std::string& line) {
            return std::find(card.begin(), card.end(), line) != card.end();
        };
        EXPECT_TRUE(has(tried, c.tried_undo) && has(tried, "Esc: edit")) << ::testing::PrintToString(tried);
        EXPECT_FALSE(has(tried, "T: try")) << "a tried level's card shows the editor's keys";
    }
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
