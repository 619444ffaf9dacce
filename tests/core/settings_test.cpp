// The settings file: what it reads, what it sets aside, what it writes.
#include "core/settings.h"
#include "core/engine.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(SettingsParse, ReadsItsOwnTextAndRefusesWhatItCannotTrust)
{
    struct Case {
        const char* text;
        bool ok, newer, muted, windowed;
    } cases[] = {
        {"velmora settings 1\nmuted yes\nwindowed no\n", true, false, true, false},
        {"velmora settings 1\r\nwindowed yes\r\n", true, false, false, true},  // edited on Windows; muted left out
        {"velmora settings 1\n", true, false, false, false},
        {"velmora settings 3\nmuted yes\nvolume 7\n", false, true, false, false},
        {"velmora settings 1\nhigh_contrast yes\n", false, false, false, false},  // not a switch of version 1
        {"velmora settings 2\nkey undo\n", false, false, false, false},
        {"velmora settings 2\nkey jump Q\n", false, false, false, false},
        {"velmora settings 2\nkey undo Esc\n", false, false, false, false},  // Escape is no command's
        {"velmora settings 2\nkey undo 300\n", false, false, false, false},
        {"velmora settings 99999999999\n", false, false, false, false},
        {"velmora settings 1\nmuted maybe\n", false, false, false, false},
        {"velmora settings 1\ncolour blue\n", false, false, false, false},
        {"\x89PNG\r\n\x1a\n", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        Settings read;
        bool newer = true;
        EXPECT_EQ(settings_parse(c.text, &read, &newer), c.ok) << c.text;
        EXPECT_EQ(newer, c.newer) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(read.muted, c.muted) << c.text;
        EXPECT_EQ(read.windowed, c.windowed) << c.text;
    }
    Settings both{true, true}, back;
    ASSERT_TRUE(settings_parse(settings_text(both), &back, nullptr));
    EXPECT_TRUE(back.muted && back.windowed);
}

// The run timer: off in a file that does not name it (one written before it
// existed), on when it says so, and written back.
TEST(SettingsParse, TheRunTimerIsOffUnlessTheFileTurnsItOn)
{
    Settings read;
    ASSERT_TRUE(settings_parse("velmora settings 1\nmuted yes\nwindowed no\n", &read, nullptr));
    EXPECT_FALSE(read.run_timer);
    ASSERT_TRUE(settings_parse("velmora settings 1\nrun_timer yes\n", &read, nullptr));
    EXPECT_TRUE(read.run_timer);
    Settings back;
    ASSERT_TRUE(settings_parse(settings_text(read), &back, nullptr));
    EXPECT_TRUE(back.run_timer);
}

// Every switch and every key the player chose comes back as written; a key
// left as the game's own is not written at all, so it follows the layout.
TEST(SettingsParse, KeepsTheSwitchesAndTheChosenKeys)
{
    Settings chosen;
    chosen.high_contrast = chosen.move_on_press = true;
    chosen.keys[KEYCMD_UNDO] = key_of_letter('q');
    chosen.keys[KEYCMD_WINDOW] = KEY_F1 + 4;
    chosen.keys[KEYCMD_MENU] = KEY_SPACE;
    chosen.keys[KEYCMD_HINT] = 186;  // a key with no name of its own
    std::string text = settings_text(chosen);
    EXPECT_NE(text.find("key undo Q\n"), std::string::npos) << text;
    EXPECT_NE(text.find("key window F5\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("key up"), std::string::npos) << text;
    Settings back;
    ASSERT_TRUE(settings_parse(text, &back, nullptr)) << text;
    EXPECT_TRUE(back.high_contrast && back.move_on_press && !back.calm_motion && !back.muted);
    for (int command = 0; command < KEYCMD_COUNT; command++)
        EXPECT_EQ(back.keys[command], chosen.keys[command]) << key_command_name((KeyCommand)command);
    // A version 1 file is read as it was, the new switches at their defaults.
    ASSERT_TRUE(settings_parse("velmora settings 1\nmuted yes\n", &back, nullptr));
    EXPECT_TRUE(back.muted && !back.high_contrast && back.keys[KEYCMD_UNDO] == 0);
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SettingsFile, ABadFileIsSetAsideWithOneLineAndTheDefaultsUsed)
{
    TempDir dir;
    std::string path = dir.file("settings.txt");
    std::string big(5000, 'x');
    // Each bad file after the first takes a name of its own: the copies set
    // aside before are kept as they were.
    const char* bad[] = {"garbage\n", "velmora settings 3\nmuted yes\n", big.c_str()};
    const std::string aside[] = {path + ".bad", path + ".bad.2", path + ".bad.3"};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(aside[i]);
        dir.write("settings.txt", std::vector<uint8_t>(bad[i], bad[i] + strlen(bad[i])));
        testing::internal::CaptureStderr();
        settings_init(path);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(engine.settings.muted);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(aside[i]), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(path));
        // The next change is written afresh.
        engine.settings.muted = true;
        settings_save();
        EXPECT_TRUE(std::filesystem::exists(path));
        std::filesystem::remove(path);
    }
    for (int i = 0; i < 3; i++) EXPECT_EQ(read_text(aside[i]), bad[i]) << "kept, not thrown away";
    settings_init("");
}

// A file that is there but cannot be read says nothing of what it holds: it
// is named with the reason, left as it is and never written over.
TEST(SettingsFile, AFileThatCannotBeReadIsLeftAsItIsAndNotWrittenOver)
{
    TempDir dir;
    std::string path = dir.file("settings.txt");
    std::filesystem::create_directories(path);  // a folder in its place
    testing::internal::CaptureStderr();
    settings_init(path);
    engine.settings.muted = true;
    settings_save();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path + " cannot be read (there is a folder in its place)"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    settings_init("");
}

TEST(SettingsFile, WindowsLineEndsAndNoLastLineEndAreRead)
{
    TempDir dir;
    for (const char* text : {"velmora settings 1\r\nmuted yes\r\nwindowed yes\r\n", "velmora settings 1\nmuted yes\nwindowed yes"}) {
        std::string path = dir.write("settings.txt", std::vector<uint8_t>(text, text + strlen(text)));
        settings_init(path);
        EXPECT_TRUE(engine.settings.muted && engine.settings.windowed) << text;
        EXPECT_TRUE(std::filesystem::exists(path)) << text;
    }
    settings_init("");
}

TEST(SettingsFile, ChangesAreWrittenIntoAFolderMadeForThemAndReadBack)
{
    TempDir dir;
    std::string path = (dir.path() / "state" / "velmora" / "settings.txt").string();
    settings_init(path);  // nothing there yet: the defaults, quietly
    EXPECT_FALSE(engine.settings.muted || engine.settings.windowed);
    engine.settings.muted = true;
    settings_save();
    engine.settings = Settings{};
    settings_init(path);
    EXPECT_TRUE(engine.settings.muted);
    EXPECT_FALSE(engine.settings.windowed);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // A folder that cannot be made: one line, and the setting still holds.
    std::string blocked = dir.write("file", {'x'}) + "/settings.txt";
    settings_init(blocked);
    engine.settings.windowed = true;
    testing::internal::CaptureStderr();
    settings_save();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(engine.settings.windowed);
    settings_init("");
}

}  // namespace
