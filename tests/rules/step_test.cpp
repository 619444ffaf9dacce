// The rules on small boards drawn as text: walls per half, the wrap, slides,
// fixed and toggling spikes, the meeting, and the beats the game shows.
#include "rules/solver.h"
#include "rules/step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Eleven rows of eleven: '.' floor, R the right half, L the left, '#' a wall,
// '>' '^' '+' slides along x, y and both, 'o' a 15, 'u' a 16, 'x' a 17.
Board board_of(const std::vector<std::string>& rows)
{
    // The halves are gathered apart from the tiles and put in front, R before L wherever they are
    // drawn, so halves[0] is R and halves[1] is L in the tests below.
    std::vector<LevelRecord> records, halves;
    for (int row = 0; row < 11; row++)
        for (int col = 0; col < 11; col++) {
            // KINDS and NUMBERS run in step: '+' at place 2 gives the number at place 2, which is
            // 6. A new letter needs an entry at the same place in both.
            static const std::string KINDS = "#>+^oux";
            static const uint16_t NUMBERS[] = {2, 5, 6, 7, 15, 16, 17};
            char c = rows[(size_t)row][(size_t)col];
            // Columns and rows count from the top-left, cells from the centre with y upwards:
            // column 10, row 2 becomes (5, 3) and column 5, row 5 becomes (0, 0).
            LevelRecord r{0, (int16_t)(col - 5), (int16_t)(5 - row)};
            if (c == 'R' || c == 'L') {
                r.number = LEVEL_HEART;
                halves.insert(c == 'R' ? halves.begin() : halves.end(), r);
            } else if (KINDS.find(c) != std::string::npos) {
                r.number = NUMBERS[KINDS.find(c)];
                records.push_back(r);
            }
        }
    records.insert(records.begin(), halves.begin(), halves.end());
    return board_from_records(records.data(), (uint32_t)records.size());
}

const std::vector<std::string> EMPTY(11, "...........");

// Takes the rows by value and returns the changed copy, so calls nest and EMPTY stays as it is.
// The column comes before the row, both from the top-left.
std::vector<std::string> with(std::vector<std::string> rows, int col, int row, char c)
{
    rows[(size_t)row][(size_t)col] = c;
    return rows;
}

// Puts the cues of all beats in one list, in the order of the beats; only the first cue_count
// entries of a beat are in use.
std::vector<Cue> cues_of(const StepResult& step)
{
    std::vector<Cue> cues;
    for (const StepBeat& beat : step.beats)
        for (uint8_t i = 0; i < beat.cue_count; i++) cues.push_back(beat.cues[i]);
    return cues;
}

TEST(Tiles, KindsFollowTheNumberAndEveryOtherNumberIsAWall)
{
    // 273 is 256 + 17 and acts as 17, while 256 itself is a wall: the low byte decides.
    const std::pair<uint16_t, TileKind> cases[] = {
        {2, TileKind::Wall},         {200, TileKind::Wall},     {256, TileKind::Wall},
        {5, TileKind::SlideX},       {6, TileKind::SlideXY},    {7, TileKind::SlideY},
        {15, TileKind::ToggleLow},   {16, TileKind::ToggleHigh}, {17, TileKind::Spikes},
        {256 + 17, TileKind::Spikes},
    };
    for (auto [number, kind] : cases) EXPECT_EQ(tile_kind_of(number), kind) << number;
}

TEST(Tiles, TogglingSpikesKillByTheNumberTheyHadBeforeTheLastToggle)
{
    Board board = board_of(with(with(with(with(EMPTY, 0, 0, 'o'), 1, 0, 'u'), 2, 0, 'x'), 3, 0, '>'));
    Cell low = {-5, 5}, high = {-4, 5}, fixed = {-3, 5}, slide = {-2, 5};
    // spikes: 0 none yet, 1 odd, 2 even.
    const bool low_deadly[] = {false, false, true}, high_deadly[] = {true, true, false};
    // A toggling cell kills when it read 16 before the last toggle. In phase 1 the low cell shows
    // 16 but read 15 before, so it is harmless; in phase 2 it shows 15 again and kills, having
    // read 16.
    for (uint8_t phase = 0; phase < 3; phase++) {
        board.spikes = phase;
        EXPECT_EQ(board_deadly(board, low), low_deadly[phase]) << (int)phase;
        EXPECT_EQ(board_deadly(board, high), high_deadly[phase]) << (int)phase;
        EXPECT_TRUE(board_deadly(board, fixed));
        EXPECT_FALSE(board_deadly(board, slide));
        EXPECT_EQ(board_shown_number(board, low), phase == 1 ? 16 : 15);
    }
}

TEST(Tiles, ACellNamedTwiceKeepsAWallAndTilesOffTheBoardDoNothing)
{
    std::vector<LevelRecord> records = {
        {LEVEL_HEART, 0, 0}, {LEVEL_HEART, 3, 3}, {15, 1, 0}, {2, 1, 0}, {17, 2, 2}, {5, 2, 2}, {2, 6, 0},
    };
    Board board = board_from_records(records.data(), (uint32_t)records.size());
    EXPECT_EQ(board_tile(board, Cell{1, 0}), TileKind::Wall);
    EXPECT_EQ(board_tile(board, Cell{2, 2}), TileKind::SlideX) << "the later record";
    EXPECT_EQ(board.half_count, 2);
}

TEST(Step, WallsHoldEachHalfOnItsOwnOnTheWrappedCell)
{
    // R against a wall on its right; L comes on. Walls are tested after the wrap.
    Board board = board_of(with(with(with(with(EMPTY, 10, 5, 'R'), 0, 5, '#'), 1, 8, 'L'), 2, 8, '#'));
    // R at (5, 0) would go to x 6, which wraps to -5, where the wall is. L at (-4, -3) has its
    // wall right beside it at (-3, -3).
    StepResult step = board_step(board, CMD_RIGHT);
    EXPECT_EQ(step.outcome, Outcome::Rest);
    EXPECT_EQ(step.board.halves[0], (Cell{5, 0})) << "held: its next cell wraps onto the wall";
    EXPECT_EQ(step.board.halves[1], (Cell{-4, -3}));
    EXPECT_EQ(cues_of(step), (std::vector<Cue>{Cue::Wall, Cue::Wall}));
    EXPECT_FALSE(step.counted) << "two bumps are no move";
    // A blocked half still adds an attempt, which is why this is 2 while moved_flag and moves stay
    // 0.
    EXPECT_EQ(step.board.move_attempts, 2);
    EXPECT_EQ(step.board.moved_flag, 0);
    EXPECT_EQ(step.board.moves, 0);

    // Starts again from the first board, so the attempts of the two bumps are not carried in.
    step = board_step(board, CMD_LEFT);
    EXPECT_EQ(step.board.halves[0], (Cell{4, 0}));
    EXPECT_EQ(step.board.halves[1], (Cell{-5, -3}));
    EXPECT_TRUE(step.counted);
    EXPECT_EQ(step.board.moves, 1);
    EXPECT_EQ(step.board.spikes, 1) << "a started move with two attempts toggles";
    ASSERT_GE(step.beats.size(), 4u);
    EXPECT_TRUE(step.beats[0].toggle) << "at the release";
    EXPECT_TRUE(step.beats[0].glides[0] && step.beats[0].glides[1]);
}

TEST(Step, TheBoardWrapsAfterTheGlideBeyondTheEdge)
{
    Board board = board_of(with(with(EMPTY, 10, 2, 'R'), 0, 7, 'L'));
    StepResult step = board_step(board, CMD_RIGHT);
    ASSERT_EQ(step.beats.size(), 4u);
    // The glide keeps the unwrapped cell as its target, and the last beat starts from the other
    // edge, so no beat runs the half back across the board.
    EXPECT_EQ(step.beats[0].to[0], (Cell{6, 3})) << "glides off the board first";
    EXPECT_EQ(step.beats[3].beat, Beat::End);
    EXPECT_EQ(step.beats[3].from[0], (Cell{-5, 3}));
    EXPECT_EQ(step.board.halves[0], (Cell{-5, 3}));
}

TEST(Step, MeetingWinsWhereTheyMeetAlsoAcrossTheWrap)
{
    Board inside = board_of(with(with(with(EMPTY, 4, 5, 'L'), 5, 5, 'R'), 6, 5, '#'));
    // The wall at (1, 0) holds R, so L moves from (-1, 0) onto it at (0, 0).
    StepResult step = board_step(inside, CMD_RIGHT);
    EXPECT_EQ(step.outcome, Outcome::Won);
    EXPECT_EQ(step.where, (Cell{0, 0}));
    EXPECT_EQ(step.beats.back().beat, Beat::Reach) << "as the gliding half reaches the cell";
    EXPECT_EQ(step.board.moves, 1);

    Board across = board_of(with(with(with(EMPTY, 0, 5, 'L'), 10, 5, 'R'), 9, 5, '#'));
    // Here the wall at (4, 0) holds R at (5, 0). L leaves (-5, 0) for x -6, which wraps to 5, so
    // the two share a cell only after the wrap.
    step = board_step(across, CMD_LEFT);
    EXPECT_EQ(step.outcome, Outcome::Won);
    EXPECT_EQ(step.where, (Cell{5, 0}));
    EXPECT_EQ(step.beats.back().beat, Beat::End) << "on arrival, after the wrap";
}

TEST(Step, SlidesCarryAHalfOnAlongTheirAxisOnly)
{
    struct Case {
        char slide;
        Command move;
        bool pushed;
    };
    const Case cases[] = {
        {'>', CMD_RIGHT, true}, {'>', CMD_LEFT, true}, {'>', CMD_UP, false}, {'>', CMD_DOWN, false},
        {'^', CMD_LEFT, false}, {'^', CMD_UP, true},   {'^', CMD_DOWN, true}, {'+', CMD_RIGHT, true},
        {'+', CMD_DOWN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slide << " " << command_letter(c.move));
        // R comes onto the slide at the centre from the side the move starts.
        Cell before = cell_step(Cell{0, 0}, c.move == CMD_LEFT ? DIR_RIGHT : c.move == CMD_RIGHT ? DIR_LEFT
                                                              : c.move == CMD_UP      ? DIR_DOWN
                                                                                      : DIR_UP);
        // L waits in the corner (-5, 5), off the centre's row and column, so it neither meets R
        // nor touches the slide.
        auto rows = with(with(EMPTY, 5, 5, c.slide), 0, 0, 'L');
        rows = with(rows, before.x + 5, 5 - before.y, 'R');
        StepResult step = board_step(board_of(rows), c.move);
        // Passing the command as a direction relies on the four moves having the same numbers as
        // their directions.
        Cell beyond = cell_step(Cell{0, 0}, (uint8_t)c.move);
        Cell centre = {0, 0};
        EXPECT_EQ(step.board.halves[0], c.pushed ? beyond : centre);
        bool slid = false;
        for (Cue cue : cues_of(step)) slid = slid || cue == Cue::Slide;
        EXPECT_EQ(slid, c.pushed) << "the slide cue goes with the push only";
    }
}

TEST(Step, ABlockedPushEndsTheSlideAndAHalfWithNoDirectionIsNotPushed)
{
    // R slides over two cells and is stopped by the wall behind the second.
    Board board = board_of(with(with(with(with(with(EMPTY, 2, 5, 'R'), 3, 5, '>'), 4, 5, '>'), 5, 5, '#'), 0, 0, 'L'));
    StepResult step = board_step(board, CMD_RIGHT);
    // From (-3, 0) R steps onto the slide at (-2, 0), is pushed to the one at (-1, 0), and its
    // next push meets the wall at (0, 0). The push made gives the Slide cue, the refused one gives
    // Wall.
    EXPECT_EQ(step.board.halves[0], (Cell{-1, 0}));
    EXPECT_EQ(cues_of(step), (std::vector<Cue>{Cue::Slide, Cue::Wall}));
    // Now on a slide with its last move blocked: a bump leaves it there.
    step = board_step(step.board, CMD_RIGHT);
    EXPECT_EQ(step.board.halves[0], (Cell{-1, 0}));
}

TEST(Step, SpikesKillAtRestAndTheDeathSaysWhoWhereAndOnWhat)
{
    Board board = board_of(with(with(with(EMPTY, 3, 3, 'R'), 4, 3, 'x'), 8, 8, 'L'));
    StepResult step = board_step(board, CMD_RIGHT);
    EXPECT_EQ(step.outcome, Outcome::Died);
    EXPECT_EQ(step.dead_half, 0);
    EXPECT_EQ(step.where, (Cell{-1, 2}));
    EXPECT_EQ(step.death_tile, TILE_DEADLY);
    EXPECT_EQ(cues_of(step).back(), Cue::Died);
    // The same start moved the other way lives, so it is the landing on (-1, 2) that kills.
    EXPECT_EQ(board_step(board, CMD_LEFT).outcome, Outcome::Rest);
}

TEST(Step, ToggledSpikesAreCountedRoundTheWrappingBoard)
{
    Board board = board_of(with(with(with(EMPTY, 2, 5, 'R'), 0, 0, 'L'), 5, 5, 'o'));
    Board next;
    EXPECT_EQ(board_next(board, CMD_RIGHT, next), Outcome::Rest);
    EXPECT_EQ(next.spikes, 1);
    // next is both the board read and the board written, so board_next must not lose what it still
    // needs of its input when it writes the result.
    EXPECT_EQ(board_next(next, CMD_RIGHT, next), Outcome::Rest);
    EXPECT_EQ(next.spikes, 2);
    EXPECT_EQ(board_next(next, CMD_RIGHT, next), Outcome::Rest) << "lands on 15 after the third toggle: safe";
    // Leftwards from x -3 the third move wraps to 5 and the eighth reaches the 15 at 0. Rightwards
    // it is reached on the third move, an odd count, when a 15 is harmless; eight is even, when it
    // kills.
    EXPECT_EQ(play_moves(board, "LLLLLLL"), Outcome::Rest);
    EXPECT_EQ(play_moves(board, "LLLLLLLL"), Outcome::Died) << "lands on 15 after the eighth toggle: deadly";
}

TEST(Step, AHalfLeftStandingOnAToggleDiesWhenItTurns)
{
    // L is held by a wall on a 15; R's move toggles the spikes twice in two
    // moves, and the second makes the 15s deadly.
    Board board = board_of(with(with(with(EMPTY, 0, 0, 'R'), 5, 5, 'L'), 6, 5, '#'));
    // A cell drawn as L can't be drawn as 'o' too, so the tile beneath L is set on the finished
    // board.
    board.tiles[(size_t)cell_index(Cell{0, 0})] = TileKind::ToggleLow;
    Board next;
    EXPECT_EQ(board_next(board, CMD_RIGHT, next), Outcome::Rest);
    // L never moves: the spikes go to 1, then to 2, and at 2 the 15 under it kills.
    EXPECT_EQ(board_next(next, CMD_RIGHT, next), Outcome::Died);
}

TEST(Step, TheStepIsPureAndTheFastPathAgrees)
{
    Board board = board_of(with(with(with(with(EMPTY, 2, 5, 'R'), 3, 5, '>'), 0, 0, 'L'), 7, 7, 'o'));
    for (Command move : {CMD_LEFT, CMD_RIGHT, CMD_UP, CMD_DOWN}) {
        // Two steps from one board object have to match, which would not hold if the first changed
        // it. board_next gives only the outcome and the next board, and must not drift from
        // board_step.
        StepResult a = board_step(board, move), b = board_step(board, move);
        EXPECT_EQ(a.board, b.board);
        Board fast;
        EXPECT_EQ(board_next(board, move, fast), a.outcome);
        EXPECT_EQ(fast, a.board);
    }
    EXPECT_TRUE(board_step(board, CMD_UNDO).beats.empty()) << "only moves are the rules'";
}

TEST(Solver, FindsAShortestSolutionAndReportsItsBudget)
{
    Board board = board_of(with(with(with(EMPTY, 4, 5, 'R'), 5, 5, '#'), 1, 5, 'L'));
    SolveResult result = solve(board);
    EXPECT_TRUE(result.solvable);
    // The wall holds R at (-1, 0) while L comes from (-4, 0), closing the gap of three by one a
    // move. Moves that shift both halves leave the gap alone, so no other three moves win.
    EXPECT_EQ(result.moves, "RRR");
    EXPECT_EQ(play_moves(board, result.moves), Outcome::Won);
    SolveResult cut = solve(board, 2);
    EXPECT_FALSE(cut.solvable);
    EXPECT_TRUE(cut.out_of_budget);
    EXPECT_LE(cut.states, 3u + 4u);

    // Walled in on every side: no solution, and that is a proof, not a budget.
    Board boxed = board_of(with(with(with(with(with(with(EMPTY, 5, 5, 'R'), 4, 5, '#'), 6, 5, '#'), 5, 4, '#'), 5, 6, '#'),
                          0, 0, 'L'));
    // R can't leave the centre and L can't enter it, but L can roam the other 116 cells (121 less
    // four walls and the centre), so the search has to run dry by itself.
    SolveResult none = solve(boxed);
    EXPECT_FALSE(none.solvable);
    EXPECT_FALSE(none.out_of_budget);
}

}  // namespace
