// The tile table as others read it: the docs' copy, and the level text that
// writes a level back in the default legend.
#include "rules/code.h"
#include "rules/level_text.h"
#include "rules/tile_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(TileTable, TheDocsHoldTheTableAsItIs)
{
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/docs/content.md");
    ASSERT_TRUE(in) << "docs/content.md";
    std::stringstream text;
    text << in.rdbuf();
    std::string want = tile_table_markdown();
    EXPECT_NE(text.str().find(want), std::string::npos)
        << "docs/content.md, under \"Tiles\", should hold the tables of src/rules/tile_table.h as:\n"
        << want;
}

TEST(TileTable, WritingALevelKeepsWhatEveryCellDoes)
{
    // Numbers outside the default legend: a wall of its own face, one that
    // the board reads in one byte as fixed spikes, and one in the tileset's
    // row of toggle pictures that is still a wall.
    std::string text = "legend a 9\nlegend b 273\nlegend c 35\nlegend d 256\ngrid\n"
                       "R.abcd>+^ou\n"
                       "x=%#.......\n";
    for (int row = 2; row < 10; row++) text += "...........\n";
    text += "L..........\n";
    LevelText level;
    std::string error;
    ASSERT_TRUE(level_text_parse(text, level, error)) << error;
    std::string written = level_text_write(level);
    EXPECT_NE(written.find("R.#x##>+^ou\nx=%#.......\n"), std::string::npos) << written;
    LevelText back;
    ASSERT_TRUE(level_text_parse(written, back, error)) << error << "\n" << written;
    EXPECT_EQ(level_text_board(back), level_text_board(level)) << written;
}

TEST(TileTable, EveryNumberOfTheTableKeepsItsCellThroughALevelCode)
{
    // One cell of each number of the table, in a row from the top-left.
    std::string text = "grid\n";
    std::string first;
    for (const TileNumber& row : TILE_NUMBERS) first += row.legend;
    ASSERT_LE(first.size(), 11u);
    text += first + std::string(11 - first.size(), '.') + "\n";
    for (int row = 1; row < 10; row++) text += "...........\n";
    text += "R.........L\n";
    LevelText level, back;
    std::string why;
    ASSERT_TRUE(level_text_parse(text, level, why)) << why;
    ASSERT_TRUE(level_code_parse(level_code(level), back, why)) << why;
    EXPECT_EQ(back.grid, level.grid);
    EXPECT_EQ(level_text_board(back), level_text_board(level));
}

}  // namespace
