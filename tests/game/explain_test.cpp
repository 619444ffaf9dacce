// What a board brings to be explained, read from its tiles, and the progress
// file's line of the things already explained.
#include "game/front/explain.h"
#include "game/front/progress.h"
#include "rules/level_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Wraps the rows in the smallest level text these tests need, a "grid" line and then one line per
// row, so boards come from the same parser the shipped levels go through. The check is EXPECT and
// not ASSERT because ASSERT returns without a value, which a function returning a Board cannot do;
// after a failed parse the board is built from whatever the level then holds.
Board board_of(const std::vector<std::string>& grid)
{
    std::string text = "grid\n";
    for (const std::string& row : grid) text += row + "\n";
    LevelText level;
    std::string error;
    EXPECT_TRUE(level_text_parse(text, level, error)) << error;
    return level_text_board(level);
}

// Joins the names in the order given, with one space between and none in front, so one string
// comparison checks both which lessons came and their order. No lessons give "", which is what the
// open board expects.
std::string names(const std::vector<Lesson>& lessons)
{
    std::string out;
    for (Lesson lesson : lessons) out += std::string(out.empty() ? "" : " ") + lesson_text(lesson).name;
    return out;
}

// Rows of the default legend: # wall, > slide, x spikes, o and u toggling.
const std::string OPEN = "...........";

TEST(Explain, ABoardBringsWhatItsTilesAreAndTheWrapOnlyWhenTheHalvesMeetOnlyOverAnEdge)
{
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        // The names in lesson order, not in the order the tiles lie: the last board has o in its
        // third row, x in its fourth and ^ in its seventh, yet slide comes before spikes and
        // toggle last.
        std::string want;
    } cases[] = {
        {"an open board", {OPEN, OPEN, OPEN, OPEN, OPEN, "..R...L....", OPEN, OPEN, OPEN, OPEN, OPEN}, ""},
        {"a wall from top to bottom between them",
         {".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#.....", "..R..#.L...",
          ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#....."},
         "wrap"},
        {"the same wall with a gap",
         {".....#.....", ".....#.....", ".....#.....", ".....#.....", "...........", "..R..#.L...",
          ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#....."},
         ""},
        {"one half walled in: no way at all",
         {OPEN, OPEN, OPEN, OPEN, ".###.......", ".#R#...L...", ".###.......", OPEN, OPEN, OPEN, OPEN}, ""},
        {"spikes from top to bottom do not stop a half",
         {".....x.....", ".....x.....", ".....x.....", ".....x.....", ".....x.....", "..R..x.L...",
          ".....x.....", ".....x.....", ".....x.....", ".....x.....", ".....x....."},
         "spikes"},
        {"a slide", {OPEN, OPEN, OPEN, OPEN, OPEN, "..R.>.L....", OPEN, OPEN, OPEN, OPEN, OPEN}, "slide"},
        {"toggling spikes", {OPEN, OPEN, OPEN, OPEN, OPEN, "..R.u.L....", OPEN, OPEN, OPEN, OPEN, OPEN}, "toggle"},
        {"everything, in the order it is explained",
         {".....#.....", ".....#.....", ".o...#.....", ".....#..x..", ".....#.....", "..R..#.L...",
          "..^..#.....", ".....#.....", ".....#.....", ".....#.....", ".....#....."},
         "wrap slide spikes toggle"},
    };
    for (const Case& c : cases) EXPECT_EQ(names(lessons_of(board_of(c.grid))), c.want) << c.what;
}

TEST(Explain, EveryExplanationIsBroughtBySomeShippedLevel)
{
    std::vector<std::string> brought;
    // Levels count up from 1 and the first number that does not open ends the loop, so a gap in
    // the numbering would leave the later levels unread. If none opens, nothing is gathered and
    // each lesson in LESSONS fails below.
    for (int n = 1;; n++) {
        std::ifstream in(std::string(VELMORA_CONTENT_DIR) + "/levels/level" + std::to_string(n) + ".txt");
        if (!in) break;
        std::stringstream text;
        text << in.rdbuf();
        LevelText level;
        std::string error;
        ASSERT_TRUE(level_text_parse(text.str(), level, error)) << "level " << n << ": " << error;
        // Repeats are harmless, since the search below needs only one match.
        for (Lesson lesson : lessons_of(level_text_board(level))) brought.push_back(lesson_text(lesson).name);
    }
    for (Lesson lesson : LESSONS)
        EXPECT_NE(std::find(brought.begin(), brought.end(), lesson_text(lesson).name), brought.end())
            << lesson_text(lesson).name << " is never explained in a level";
}

TEST(Explain, TheSeenLineOfTheProgressFileIsReadBackAndABrokenOneRefused)
{
    Progress p{};
    p.reached = 3;
    p.seen = {"wrap", "slide"};
    std::string text = progress_text(p);
    // The line ends on both sides pin the whole line: names in the order held, nothing before or
    // after them.
    EXPECT_NE(text.find("\nseen wrap slide\n"), std::string::npos) << text;
    Progress back{};
    std::string why;
    ASSERT_TRUE(progress_parse(text, back, why)) << why;
    EXPECT_EQ(back.seen, p.seen);
    // With none seen there is no line, as in a file of an earlier game.
    EXPECT_EQ(progress_text(Progress{}).find("seen"), std::string::npos);

    struct Case {
        const char* line;
        bool fine;
        // Names as first met, a repeat dropped: wrap wrap toggle reads as wrap, toggle. A capital
        // or a digit in a name refuses the file.
        std::vector<std::string> seen;
    } cases[] = {
        {"seen wrap wrap toggle", true, {"wrap", "toggle"}},
        {"seen someday", true, {"someday"}},  // a name of a later game is kept
        {"seen", true, {}},  // nothing seen yet
        {"seen Wrap", false, {}},
        {"seen wrap2", false, {}},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so names read from one line cannot pass for those of the next.
        Progress read{};
        std::string file = "velmora progress " + std::to_string(PROGRESS_VERSION) + "\nreached 2\n" + c.line + "\nend\n";
        bool fine = progress_parse(file, read, why);
        EXPECT_EQ(fine, c.fine) << c.line << ": " << why;
        // After a refusal only the result counts; what was read by then is not checked.
        if (fine) {
            EXPECT_EQ(read.seen, c.seen) << c.line;
        }
    }
}

}  // namespace
