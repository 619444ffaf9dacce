// Undo and the keys the halves answer together, on boards built by hand.
#include "game/board/tags.h"
#include "game/board/history.h"
#include "game/state.h"

#include "game/board_frames.h"
#include "game/front/controls.h"
#include "game/board/heart.h"
#include "game/board/referee.h"
#include "game/board/tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Undo : public BoardFrames {
protected:
    void SetUp() override
    {
        BoardFrames::SetUp();
        history_reset();
        history_level_begin(3, false);
    }
    void TearDown() override
    {
        history_reset();
        BoardFrames::TearDown();
    }

    // Releases a key and updates until both halves rest again.
    void play(uint8_t key)
    {
        release(key);
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 1000; i++) {
            update();
            if (hearts_rest() || !entity_find(TAG_HEART)) return;
        }
        FAIL() << "the halves never came to rest";
    }
};

bool at(const HeartPiece* piece, float x, float y) { return piece->position.x == x && piece->position.y == y; }

TEST_F(Undo, StepsBackOneMoveAtATimeToTheStartWithTheSpikesAndCounters)
{
    HeartPiece* a = add_heart(0, 0);
    HeartPiece* b = add_heart(3, 3);
    Tile* spikes = add_tile(-4, -4, TILE_TOGGLE_HIGH);
    add_tile(4, 3, 2);  // b is blocked on the right
    add_referee();

    play(KEY_RIGHT);  // a moves, b bumps the wall: counts, spikes toggle
    play(KEY_UP);
    ASSERT_TRUE(at(a, 1, 1));
    ASSERT_TRUE(at(b, 3, 4));
    EXPECT_EQ(game.moves, 2);
    Cell spike_cell = {-4, -4};
    EXPECT_FALSE(referee_spikes_swapped()) << "toggled twice";
    EXPECT_FALSE(board_deadly(board(), spike_cell));

    play(KEY_UNDO);
    EXPECT_TRUE(at(a, 1, 0));
    EXPECT_TRUE(at(b, 3, 3));
    EXPECT_TRUE(referee_spikes_swapped());
    EXPECT_EQ(tile_shown_source(spikes, true, false).x, tile_shown_source(spikes, false, false).x - 10);
    EXPECT_TRUE(board_deadly(board(), spike_cell));
    EXPECT_EQ(game.moves, 1);

    play(key_for_char('z'));
    EXPECT_TRUE(at(a, 0, 0));
    EXPECT_FALSE(referee_spikes_swapped());
    EXPECT_TRUE(board_deadly(board(), spike_cell)) << "a 16 before the level's first toggle";
    EXPECT_EQ(game.moves, 0);
    EXPECT_EQ(board().moved_flag, 0);
    EXPECT_EQ(board().move_attempts, 0);

    // Nothing left: U does nothing, not even a cue.
    played_cues.clear();
    play(key_for_char('u'));
    EXPECT_TRUE(at(a, 0, 0));
    EXPECT_TRUE(played_cues.empty());

    // The undone board plays on as the original did.
    play(KEY_RIGHT);
    EXPECT_TRUE(at(a, 1, 0));
    EXPECT_TRUE(referee_spikes_swapped());
    EXPECT_EQ(game.moves, 1);
}

// What each tile draws is what the spikes as shown and the halves' rest make
// of it, at every pass: through moves that toggle, their glides, undo, redo
// and a death, with no command waiting when the halves come to rest.
TEST_F(Undo, EveryTileDrawsTheSpikesAndTheRestAsTheyStandAtEveryPass)
{
    HeartPiece* a = add_heart(0, 0);
    add_heart(3, 3);
    std::vector<Tile*> tiles = {add_tile(-4, -4, TILE_TOGGLE_HIGH), add_tile(-3, -4, TILE_TOGGLE_LOW),
                                add_tile(4, 3, 2), add_tile(1, -1, TILE_DEADLY)};
    // Tall enough for the next move's pictures under the spikes.
    Canvas tall = {200, 30, 6000, 0, nullptr};
    for (Tile* tile : tiles) tile->sheet = &tall;
    add_referee();
    bool seen[2][2] = {};  // [swapped][at rest]
    auto check = [&](const char* when) {
        bool swapped = referee_spikes_swapped(), rest = hearts_rest();
        seen[swapped][rest] = true;
        for (const Tile* tile : tiles) {
            Rect want = tile_shown_source(tile, swapped, rest);
            ASSERT_TRUE(tile->shown.x == want.x && tile->shown.y == want.y)
                << when << ": tile " << (int)tile->number << " shows " << tile->shown.x << "," << tile->shown.y
                << " for " << want.x << "," << want.y;
        }
    };
    check("at the start");
    const uint8_t keys[] = {KEY_RIGHT, KEY_UP, KEY_UNDO, KEY_UNDO, key_for_char('y'), KEY_DOWN};
    for (uint8_t key : keys) {
        release(key);
        // A glide takes 13 passes; 30 passes end before the curtain closes.
        for (int i = 0; i < 30; i++) {
            update();
            check(("key " + std::to_string(key) + ", pass " + std::to_string(i)).c_str());
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_TRUE(a->cracked) << "the last move ends on the points";
    for (int swapped = 0; swapped < 2; swapped++)
        for (int rest = 0; rest < 2; rest++) EXPECT_TRUE(seen[swapped][rest]) << swapped << rest;
}

TEST_F(Undo, ABumpIntoTwoWallsIsNoMove)
{
    add_heart(0, 0);
    add_heart(3, 0);
    add_tile(1, 0, 2);
    add_tile(4, 0, 2);
    add_referee();
    play(KEY_RIGHT);
    EXPECT_EQ(game.moves, 0);
    EXPECT_EQ(history_size(), 0u);
}

TEST_F(Undo, UndoWaitsUntilBothHalvesRest)
{
    HeartPiece* a = add_heart(0, 0);
    add_heart(3, 3);
    add_referee();
    release(KEY_LEFT);
    update();
    ASSERT_TRUE(a->moving);
    release(KEY_BACKSPACE);
    update();
    EXPECT_TRUE(a->moving) << "not while gliding";
    settle();
    update();
    EXPECT_TRUE(at(a, 0, 0)) << "then the kept undo acts";
}

// A release while one half glides and the other rests is kept and played once
// both rest, so both halves answer it together.
struct GlideCase {
    const char* name;
    bool a_glides, b_glides;
};

TEST_F(Undo, AKeyReleasedDuringAGlideIsPlayedByBothOnceTheyRest)
{
    const GlideCase CASES[] = {
        {"right half glides", true, false},
        {"left half glides", false, true},
        {"both glide", true, true},
        {"both rest", false, false},
    };
    for (const GlideCase& c : CASES) {
        SCOPED_TRACE(c.name);
        start(60);
        records.clear();
        history_level_begin(4, false);
        HeartPiece* a = add_heart(0, 0);
        HeartPiece* b = add_heart(-3, -3);
        // A wall to the right of whichever half must stay put.
        if (!c.a_glides) add_tile(1, 0, 2);
        if (!c.b_glides) add_tile(-2, -3, 2);
        add_referee();
        if (c.a_glides || c.b_glides) {
            release(KEY_RIGHT);
            update();
            ASSERT_EQ(a->moving, c.a_glides);
            ASSERT_EQ(b->moving, c.b_glides);
            update();
        }
        float ax = a->target.x, bx = b->target.x;
        release(KEY_UP);
        update();
        if (c.a_glides || c.b_glides) {
            EXPECT_EQ(a->target.y, 0) << "the resting half waits for the gliding one";
            EXPECT_EQ(b->target.y, -3);
            settle();
            update();
        }
        EXPECT_EQ(a->target.y, 1) << "both answer the kept key";
        EXPECT_EQ(b->target.y, -2);
        EXPECT_EQ(a->target.x, ax);
        EXPECT_EQ(b->target.x, bx);
    }
}

TEST_F(Undo, SeveralKeysDuringAGlideArePlayedInTheirOrder)
{
    HeartPiece* a = add_heart(0, 0);
    add_heart(-3, -3);
    add_referee();
    release(KEY_RIGHT);
    update();
    release(KEY_UP);
    update();
    release(KEY_BACKSPACE);
    update();
    release(KEY_DOWN);
    for (int i = 0; i < 200; i++) update();
    // Right, up, then undo takes the up back, and down goes on from there.
    EXPECT_TRUE(at(a, 1, -1));
    EXPECT_EQ(game.moves, 2);
}

TEST_F(Undo, AfterADeathTheHalvesAnswerNoKey)
{
    HeartPiece* a = add_heart(0, 0);
    add_heart(3, 3);
    add_tile(0, -1, TILE_DEADLY);
    add_referee();
    release(KEY_DOWN);
    for (int i = 0; i < 30; i++) update();
    release(KEY_LEFT);
    update();
    EXPECT_FALSE(a->moving);
    EXPECT_EQ(history_size(), 1u) << "the board before the fatal move, for undo after the restart";
}

TEST_F(Undo, ReplayingTheAttemptsLogGivesTheBoardAndTheHistoryThePlayerHad)
{
    // Walls, slides and toggling spikes, no deadly cell: random play with undos.
    add_heart(0, 0);
    add_heart(-3, -3);
    for (Vec2 wall : {Vec2{2, 0}, Vec2{-3, -1}, Vec2{4, 4}, Vec2{-1, 3}}) add_tile(wall.x, wall.y, 2);
    add_tile(1, 1, TILE_SLIDE_X);
    add_tile(-2, 2, TILE_SLIDE_Y);
    add_tile(3, -3, TILE_SLIDE_XY);
    add_tile(-4, 4, TILE_TOGGLE_LOW);
    add_referee();
    const Board start = board();
    const uint8_t keys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_BACKSPACE};
    uint32_t seed = 12345;
    for (int i = 0; i < 80 && entity_count(TAG_HEART) == 2; i++) {
        seed = seed * 1103515245u + 12345u;
        play(keys[(seed >> 16) % 5]);
        update();
    }
    ASSERT_EQ(entity_count(TAG_HEART), 2u) << "the random play met: pick another seed";
    const History live = game.history;
    const Board now = board();
    EXPECT_GT(live.undo.size(), 3u);
    Board replayed;
    ASSERT_TRUE(history_replay(3, start, live.log, replayed));
    EXPECT_EQ(replayed, now);
    EXPECT_EQ(game.history.undo, live.undo);
    EXPECT_EQ(game.history.log, live.log);
}

}  // namespace
