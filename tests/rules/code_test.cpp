// Replay codes: what a player passes around, and what a changed one gives.
#include "rules/code.h"

#include <gtest/gtest.h>

namespace {

// Each replay goes out through replay_code and back through replay_parse, and has to return with
// the same level and moves.
TEST(ReplayCode, RoundTripsShortAndUrlSafe)
{
    for (const Replay& replay : {Replay{7, "RDDDDRDUULLLLLLDDRDLDLLLUUUR"}, Replay{1, "L"}, Replay{255, ""},
                                 Replay{3, std::string(4096, 'U')}}) {
        std::string code = replay_code(replay);
        // npos means that no character lies outside the 64 listed, none of which needs escaping in
        // a URL; padding with '=' would fail here too.
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        Replay back;
        std::string why;
        ASSERT_TRUE(replay_parse(code, back, why)) << why;
        EXPECT_EQ(back.level, replay.level);
        EXPECT_EQ(back.moves, replay.moves);
    }
    // 28 moves in at most 20 characters: at 6 bits each these carry 120 bits, while a byte a move
    // would need 224, so the moves have to be packed.
    EXPECT_LE(replay_code(Replay{7, "RDDDDRDUULLLLLLDDRDLDLLLUUUR"}).size(), 20u);
}

TEST(ReplayCode, AChangedCutOrForeignCodeIsRefusedSayingWhy)
{
    std::string code = replay_code(Replay{5, "RUUUUURRRRRRUU"});
    // A missing character, an extra one and one outside the alphabet all give the same words, and
    // version byte 0x02 is spelt 0.2. Each why is looked for as a part of the message, so the
    // wording around it may change.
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
        // The replacement is always another letter of the alphabet, so a refusal can't be put down
        // to a foreign character.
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
    // The board has 121 cells, so fewer than 80 characters, name included, is less than one a
    // cell: like cells have to share space.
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

TEST(Codes, TheLongestOfEachKindFitsItsBoundAndALongerTextIsRefusedUndecoded)
{
    // A full name and a board with no two like cells side by side: one run
    // per cell, the most bytes a level code can hold.
    std::string text = "name " + std::string(LEVEL_NAME_MAX, 'n') + "\ngrid\n";
    for (size_t row = 0; row < BOARD_SIZE; row++) {
        std::string line;
        // The parity runs on over the row ends because the board size is odd: cell 10 ends row 0
        // as '.', cell 11 starts row 1 as '#'.
        for (size_t col = 0; col < BOARD_SIZE; col++) line += (row * BOARD_SIZE + col) % 2 ? '#' : '.';
        // Cells 3 * 11 + 2 = 35 and 7 * 11 + 8 = 85 are odd and would be '#' between '.' cells, so
        // a half there still makes a run of one.
        if (row == 3) line[2] = 'R';
        if (row == 7) line[8] = 'L';
        text += line + "\n";
    }
    LevelText level, back;
    std::string why;
    ASSERT_TRUE(level_text_parse(text, level, why)) << why;
    std::string longest_level = level_code(level);
    std::string longest_replay = replay_code(Replay{9, std::string(CODE_MAX_MOVES, 'D')});
    // Equality, not at most: a bound set too generously fails as well as one too small.
    EXPECT_EQ(longest_level.size(), LEVEL_CODE_MAX_CHARS);
    EXPECT_EQ(longest_replay.size(), REPLAY_CODE_MAX_CHARS);
    // Starts as a fault, so that none below shows the parser wrote it.
    CodeFault fault = CodeFault::cut;
    EXPECT_TRUE(level_code_parse(longest_level, back, why, &fault)) << why;
    EXPECT_EQ(fault, CodeFault::none);
    Replay replay;
    EXPECT_TRUE(replay_parse(longest_replay, replay, why, &fault)) << why;

    // One character more is too long, whatever it holds.
    EXPECT_FALSE(level_code_parse(longest_level + "A", back, why, &fault));
    EXPECT_EQ(fault, CodeFault::too_long) << why;
    EXPECT_FALSE(replay_parse(longest_replay + "A", replay, why, &fault));
    EXPECT_EQ(fault, CodeFault::too_long) << why;
    // A megabyte of '!' would also fail for its characters; too_long shows that the length is
    // judged first.
    EXPECT_FALSE(level_code_parse(std::string(1 << 20, '!'), back, why, &fault));
    EXPECT_EQ(fault, CodeFault::too_long) << why;
}

TEST(Codes, NameTheirFaultInAWord)
{
    LevelText level = level_text_default();
    level.grid = std::vector<std::string>(BOARD_SIZE, std::string(BOARD_SIZE, '.'));
    level.grid[2][2] = 'R';
    level.grid[8][8] = 'L';
    const std::string level_text = level_code(level), replay_text = replay_code(Replay{2, "UUDD"});
    std::string altered = level_text;
    // The swap keeps the text well formed, which makes this altered and not cut.
    altered[5] = altered[5] == 'A' ? 'B' : 'A';
    // Text that hasn't the form of a code at all counts as cut. A sound code of the other sort is
    // other_kind, whichever of the two parsers gets it.
    const struct {
        bool as_level;
        std::string text;
        CodeFault fault;
    } cases[] = {
        {true, level_text, CodeFault::none},
        {true, level_text.substr(0, 3), CodeFault::cut},
        {true, level_text.substr(0, 10), CodeFault::cut},
        {true, "not a code at all", CodeFault::cut},
        {true, altered, CodeFault::altered},
        {true, replay_text, CodeFault::other_kind},
        {false, level_text, CodeFault::other_kind},
        {false, replay_code(Replay{2, "UUDD"}, 0x91), CodeFault::other_version},
        {false, replay_text, CodeFault::none},
    };
    for (const auto& c : cases) {
        // No case expects too_long, so a parser that leaves fault unset fails even on a code it
        // takes.
        CodeFault fault = CodeFault::too_long;
        std::string why;
        LevelText back;
        Replay replay;
        bool taken = c.as_level ? level_code_parse(c.text, back, why, &fault) : replay_parse(c.text, replay, why, &fault);
        EXPECT_EQ(taken, c.fault == CodeFault::none) << c.text << ": " << why;
        EXPECT_EQ(fault, c.fault) << c.text << ": " << why;
    }
}

}  // namespace
