// The level text format, and the boards the tools build from it.
#include "level_io.h"
#include "rules/level_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the level text format end to end: text is parsed, turned into records and bytes, and
// played as a board. Boards start as EMPTY, get characters placed by with(), and are joined by
// board() under a "grid" line, with header lines in front when a test needs them. A parsed level
// then goes through level_text_records, which feeds both the byte form and board_of_records.
std::string board(const std::vector<std::string>& rows, const std::string& head = "")
{
    std::string text = head + "grid\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

const std::vector<std::string> EMPTY = {
    "...........", "...........", "...........", "...........", "...........", "...........",
    "...........", "...........", "...........", "...........", "...........",
};

// Takes the rows by value, so EMPTY stays untouched and calls can nest. The column comes before
// the row in the arguments, and both must lie in 0 to 10, as nothing checks them here.
std::vector<std::string> with(std::vector<std::string> rows, int col, int row, char c)
{
    rows[row][col] = c;
    return rows;
}

TEST(LevelText, RecordsComeInReadingOrderWithTheRightHalfFirst)
{
    // L sits in the very first cell yet is expected last, which shows that the halves are held
    // back until after the tiles. '>' has no legend line and still yields 5, while '#' takes its 9
    // from the header.
    auto rows = with(with(with(with(EMPTY, 0, 0, 'L'), 3, 1, '#'), 10, 10, 'R'), 4, 0, '>');
    LevelText level;
    std::string error;
    ASSERT_TRUE(level_text_parse(board(rows, "# a comment\nlegend # 9\n"), level, error)) << error;
    std::vector<LevelRecord> records = level_text_records(level);
    ASSERT_EQ(records.size(), 4u);
    struct Want {
        uint16_t number;
        int16_t x, y;
    } want[] = {{5, 4, 0}, {9, 3, 1}, {LEVEL_HEART, 10, 10}, {LEVEL_HEART, 0, 0}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(records[i].number, want[i].number) << i;
        EXPECT_EQ(records[i].x, want[i].x) << i;
        EXPECT_EQ(records[i].y, want[i].y) << i;
    }
}

TEST(LevelText, RoundTripsThroughTheRecordFile)
{
    auto rows = with(with(with(with(with(EMPTY, 2, 3, 'R'), 7, 8, 'L'), 0, 0, 'x'), 5, 5, 'u'), 9, 1, '%');
    std::string original = board(with(rows, 6, 6, '~'), "legend ~ 42\n");
    LevelText level;
    std::string error, dumped;
    ASSERT_TRUE(level_text_parse(original, level, error)) << error;
    std::vector<uint8_t> bytes = level_records_bytes(level_text_records(level));
    // Five characters placed here plus the '~' below the header make six records.
    ASSERT_EQ(bytes.size(), 6u * LEVEL_RECORD_BYTES);

    std::vector<LevelRecord> records = level_records_from_bytes(bytes.data(), bytes.size());
    ASSERT_TRUE(level_text_from_records(records, dumped, error)) << error;
    LevelText again;
    ASSERT_TRUE(level_text_parse(dumped, again, error)) << error << "\n" << dumped;
    EXPECT_EQ(again.grid.size(), level.grid.size());
    for (size_t row = 0; row < level.grid.size(); row++) {
        for (size_t col = 0; col < BOARD_SIZE; col++) {
            char a = level.grid[row][col], b = again.grid[row][col];
            // Compares tile numbers, not characters, so the dump may pick another character for
            // the same tile. The halves get two separate numbers, because a swapped R and L would
            // otherwise go unnoticed.
            uint16_t na = a == '.' ? 0 : a == 'R' ? 1001 : a == 'L' ? 1002 : level.legend.at(a);
            uint16_t nb = b == '.' ? 0 : b == 'R' ? 1001 : b == 'L' ? 1002 : again.legend.at(b);
            EXPECT_EQ(na, nb) << "row " << row << " col " << col;
        }
    }
    EXPECT_EQ(level_records_bytes(level_text_records(again)), bytes);
}

TEST(LevelText, FaultsNameTheirLine)
{
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {board(with(EMPTY, 0, 0, 'R')), "one right half and one left half; this one has 1 and 0"},
        {board(with(with(EMPTY, 0, 0, 'R'), 1, 0, '?')), "line 2: '?' is not in the legend"},
        {"grid\n...........\n....\n", "line 3: a grid row has 11 characters, this one 4"},
        {"legend # wall\n", "line 1: a tile number is 2 to 65535, not 'wall'"},
        {"size 11\n", "line 1: expected 'legend', 'name' or 'grid', found 'size'"},
        {"grid\n", "the grid has 0 rows, not 11"},
    };
    for (const Case& c : cases) {
        LevelText level;
        std::string error;
        EXPECT_FALSE(level_text_parse(c.text, level, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "expected \"" << c.error << "\", got \"" << error << "\"";
    }
}

// The tools play the board the game builds from the same text: the rules
// themselves are tested with the rules.
TEST(LevelBoard, ATextLevelPlaysAsTheGameBuildsIt)
{
    // R is held by the wall on its right; L comes on and meets it on the third press.
    LevelText level;
    std::string error;
    ASSERT_TRUE(level_text_parse(board(with(with(with(EMPTY, 4, 5, 'R'), 5, 5, '#'), 1, 5, 'L')), level, error));
    Board start;
    ASSERT_TRUE(board_of_records(level_text_records(level), start));
    // Cells count from the middle of the board: column 4 less 5 gives -1, column 1 gives -4, and
    // row 5 gives 0.
    EXPECT_EQ(start.halves[0], (Cell{-1, 0}));
    EXPECT_EQ(start.halves[1], (Cell{-4, 0}));
    // Two presses take L from column 1 to 3, right beside R at 4, and that is not yet a win; the
    // third joins them.
    EXPECT_EQ(play_moves(start, "RR"), Outcome::Rest);
    EXPECT_EQ(play_moves(start, "RRR"), Outcome::Won);
    EXPECT_EQ(solve(start).moves, "RRR");
    std::vector<LevelRecord> one_half = level_text_records(level);
    // Drops L and leaves the wall and R.
    one_half.pop_back();  // the halves come last
    EXPECT_FALSE(board_of_records(one_half, start)) << "a level needs two halves";
}

}  // namespace
