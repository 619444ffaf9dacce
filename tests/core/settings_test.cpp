// The settings file: what it reads, what it sets aside, what it writes.
#include "core/settings.h"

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
        {"velmora settings 2\nmuted yes\nvolume 7\n", false, true, false, false},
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
    for (const char* bad : {"garbage\n", "velmora settings 3\nmuted yes\n"}) {
        std::string path = dir.write("settings.txt", std::vector<uint8_t>(bad, bad + strlen(bad)));
        testing::internal::CaptureStderr();
        settings_init(path);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(settings.muted);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path + ".bad"), std::string::npos) << said;
        EXPECT_EQ(read_text(path + ".bad"), bad) << "kept, not thrown away";
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    settings_init("");
}

TEST(SettingsFile, ChangesAreWrittenIntoAFolderMadeForThemAndReadBack)
{
    TempDir dir;
    std::string path = (dir.path() / "state" / "velmora" / "settings.txt").string();
    settings_init(path);  // nothing there yet: the defaults, quietly
    EXPECT_FALSE(settings.muted || settings.windowed);
    settings.muted = true;
    settings_save();
    settings = Settings{};
    settings_init(path);
    EXPECT_TRUE(settings.muted);
    EXPECT_FALSE(settings.windowed);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // A folder that cannot be made: one line, and the setting still holds.
    std::string blocked = dir.write("file", {'x'}) + "/settings.txt";
    settings_init(blocked);
    settings.windowed = true;
    testing::internal::CaptureStderr();
    settings_save();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(settings.windowed);
    settings_init("");
}

}  // namespace
