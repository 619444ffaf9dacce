// Replay codes: what a player passes around, and what a changed one gives.
#include "rules/code.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplayCode, RoundTripsShortAndUrlSafe)
{
    for (const Replay& replay : {Replay{7, "RDDDDRDUULLLLLLDDRDLDLLLUUUR"}, Replay{1, "L"}, Replay{255, ""},
                                 Replay{3, std::string(4096, 'U')}}) {
        std::string code = replay_code(replay);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        Replay back;
        std::string why;
        ASSERT_TRUE(replay_parse(code, back, why)) << why;
        EXPECT_EQ(back.level, replay.level);
        EXPECT_EQ(back.moves, replay.moves);
    }
    EXPECT_LE(replay_code(Replay{7, "RDDDDRDUULLLLLLDDRDLDLLLUUUR"}).size(), 20u);
}

TEST(ReplayCode, AChangedCutOrForeignCodeIsRefusedSayingWhy)
{
    std::string code = replay_code(Replay{5, "RUUUUURRRRRRUU"});
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        {code.substr(0, code.size() - 1), "cut short"},
        {code.substr(0, 5), "cut short"},
        {"", "cut short"},
        {code + "A", "cut short"},
        {code.substr(0, 4) + "!" + code.substr(5), "cut short"},
        {replay_code(Replay{5, "RUUUUURRRRRRUU"}, 0x02), "of version 0.2"},
    };
    for (size_t i = 0; i < code.size(); i++) {
        // Every single changed character: the checksum or the form catches it.
        std::string changed = code;
        changed[i] = changed[i] == 'A' ? 'B' : 'A';
        Replay replay;
        std::string why;
        EXPECT_FALSE(replay_parse(changed, replay, why)) << changed;
    }
    for (const Case& c : cases) {
        Replay replay;
        std::string why;
        EXPECT_FALSE(replay_parse(c.text, replay, why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
}

TEST(LevelCode, RoundTripsTheCellsAndTheNameAndRefusesWhatIsNotALevel)
{
    std::string text = "name Two Walls\ngrid\n";
    const char* rows[] = {"....x......", "..R........", "..x.....x..", "..>>>......", "...u.o.....", "....^......",
                          "....o......", "....^......", "....x......", ".....L.....", "#=%+......."};
    for (const char* row : rows) text += std::string(row) + "\n";
    LevelText level, back;
    std::string why;
    ASSERT_TRUE(level_text_parse(text, level, why)) << why;
    std::string code = level_code(level);
    ASSERT_TRUE(level_code_parse(code, back, why)) << why;
    EXPECT_EQ(back.name, "Two Walls");
    EXPECT_EQ(back.grid, level.grid);
    EXPECT_EQ(level_text_records(back).size(), level_text_records(level).size());
    EXPECT_LT(code.size(), 80u);

    const std::pair<std::string, const char*> refused[] = {
        {code.substr(0, code.size() - 3), ""},
        {replay_code(Replay{1, "LLLL"}), "not a level code"},
        {"", "cut short"},
    };
    for (const auto& [bad, says] : refused) {
        EXPECT_FALSE(level_code_parse(bad, back, why)) << bad;
        EXPECT_NE(why.find(says), std::string::npos) << why;
    }
}

}  // namespace
