// The referee's rules, on boards built by hand in a fresh pool.
#include "scene/curtain.h"
#include "game/board/tags.h"
#include "game/board/referee.h"
#include "game/board/repair.h"
#include "game/state.h"

#include "core/keys.h"

#include "game/assets.h"
#include "game/board/heart.h"
#include "game/host_api.h"
#include "game/board/level.h"
#include "game/board/tiles.h"
#include "game/board_frames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string DIED = "assets/sounds/died.wav", SLIDE = "assets/sounds/slide.wav",
                  WIN = "assets/sounds/win.wav";

class Referee : public BoardFrames {
protected:
    void SetUp() override
    {
        BoardFrames::SetUp();
        game.level = 3;
    }

    int count(const std::string& cue) { return (int)std::count(played_cues.begin(), played_cues.end(), cue); }

    // Updates until both halves rest again, or a scene change is under way.
    void settle()
    {
        for (int i = 0; i < 1000; i++) {
            update();
            if (game_halves_still()) return;
        }
    }
};

TEST_F(Referee, AGlidingHalfReachingTheRestingOneWinsInThatUpdateAndTheRepairFollows)
{
    // B against a wall on its right: A glides onto it.
    HeartPiece* a = add_heart(1, 0);
    add_heart(2, 0);
    add_tile(3, 0, 2);
    add_referee();
    release(KEY_RIGHT);
    int updates = 0;
    while (entity_count(TAG_HEART) == 2 && updates < 100) {
        update();
        updates++;
        if (entity_count(TAG_HEART) == 2) {
            ASSERT_FALSE(vec2_equal({a->position.x, a->position.y}, {2, 0}));
        }
    }
    EXPECT_EQ(count(WIN), 1);
    // The release starts the move; the twelfth glide step reaches the cell.
    EXPECT_EQ(updates, 13);
    EXPECT_EQ(game.level, 4);
    RepairAnim* repair = (RepairAnim*)entity_find(TAG_REPAIR);
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->position.x, 2);
    EXPECT_EQ(repair->position.z, 1);
    // 1200 ms later (strictly more) a closing curtain leads on, while the
    // mended heart stays in view. The repair sits after the referee, so its
    // first update ran in the pass that won; the float sum of 72 periods runs
    // a hair over 1200 ms, so the curtain comes with its 72nd update, 71
    // passes after the win.
    updates = 0;
    while (!entity_find(TAG_CURTAIN) && updates < 500) {
        update();
        updates++;
    }
    EXPECT_EQ(updates, 71);
    EXPECT_NE(entity_find(TAG_REPAIR), nullptr);
}

TEST_F(Referee, HalvesMeetingAcrossTheWrapWinOnArrival)
{
    // A goes out over the left edge and comes in on B, which a wall holds.
    HeartPiece* a = add_heart(-5, 0);
    add_heart(5, 0);
    add_tile(4, 0, 2);
    add_referee();
    release(KEY_LEFT);
    int updates = 0;
    while (entity_count(TAG_HEART) == 2 && updates < 100) {
        update();
        updates++;
        if (entity_count(TAG_HEART) == 2) {
            EXPECT_GE(a->position.x, -6.0f);
        }
    }
    EXPECT_EQ(count(WIN), 1);
    // One update more than a meeting inside the board: the arrival's wrap.
    EXPECT_EQ(updates, 14);
}

TEST_F(Referee, SpikesToggleAfterTwoAttemptsAndAStartedMove)
{
    Tile* spikes = add_tile(-4, -4, TILE_TOGGLE_LOW);
    add_heart(0, 0);
    add_heart(2, 0);
    add_tile(0, 1, 2);
    add_tile(2, 1, 2);
    add_referee();

    // Both blocked: two attempts, no move, no toggle.
    release(KEY_UP);
    update();
    EXPECT_EQ(board().move_attempts, 2);
    EXPECT_FALSE(referee_spikes_swapped());
    Rect before = tile_shown_source(spikes, referee_spikes_swapped(), false);
    // The next started move toggles in its own pass.
    release(KEY_DOWN);
    update();
    EXPECT_TRUE(referee_spikes_swapped());
    EXPECT_EQ(tile_shown_source(spikes, referee_spikes_swapped(), false).x, before.x + 10);
    settle();
    update();
    EXPECT_EQ(board().move_attempts, 0);
    EXPECT_EQ(board().moved_flag, 0);
    EXPECT_EQ(board().spikes, 1);
}

TEST_F(Referee, DeathIsDeclaredOncePerLevelStart)
{
    add_heart(0, 0);
    add_heart(3, 3);
    add_tile(0, -1, TILE_DEADLY);
    add_referee();
    release(KEY_DOWN);
    settle();
    for (int i = 0; i < 20; i++) {
        release(KEY_UP);
        update();
    }
    EXPECT_EQ(count(DIED), 1) << "one died cue, not one per update";
    EXPECT_EQ(entity_count(TAG_CURTAIN), 1u) << "one closing curtain";
}

TEST_F(Referee, TheSlideCueGoesWithThePushOnly)
{
    HeartPiece* a = add_heart(0, 0);
    add_heart(-4, 4);
    add_tile(1, 0, TILE_SLIDE_X);
    add_tile(2, -1, TILE_SLIDE_X);
    add_referee();
    release(KEY_RIGHT);
    settle();
    EXPECT_EQ(a->position.x, 2) << "pushed on over the slide";
    EXPECT_EQ(count(SLIDE), 1);

    // A half that came down onto a slide along x rests there: no push, no cue,
    // however long the player thinks.
    played_cues.clear();
    update();
    release(KEY_DOWN);
    settle();
    for (int i = 0; i < 30; i++) update();
    EXPECT_EQ(a->position.y, -1);
    EXPECT_EQ(a->position.x, 2);
    EXPECT_EQ(count(SLIDE), 0);
}

TEST_F(Referee, NothingIsDecidedWithoutExactlyTwoHalves)
{
    for (int halves : {1, 3}) {
        start(60);
        records.clear();
        for (int i = 0; i < halves; i++) add_heart(0, 0);
        add_tile(0, -1, TILE_DEADLY);
        add_referee();
        for (int i = 0; i < 5; i++) {
            release(KEY_DOWN);
            update();
        }
        EXPECT_EQ(count(WIN) + count(DIED), 0) << halves << " halves";
        EXPECT_EQ(entity_count(TAG_HEART), (uint32_t)halves);
    }
}

TEST_F(Referee, KeysTypedDuringAGlideArePlayedInOrder)
{
    HeartPiece* a = add_heart(0, 0);
    add_heart(-4, 4);
    add_referee();
    // Four lefts a few frames apart end where four lefts at rest do.
    for (int i = 0; i < 4; i++) {
        release(KEY_LEFT);
        for (int f = 0; f < 6; f++) update();
    }
    settle();
    for (int i = 0; i < 60 && !game_halves_still(); i++) update();
    for (int i = 0; i < 100; i++) update();
    EXPECT_EQ(a->position.x, -4);
    EXPECT_EQ(board().moves, 4);
    // No more than eight wait: a ninth is let go.
    for (int i = 0; i < 10; i++) {
        release(KEY_RIGHT);
        update();
    }
    for (int i = 0; i < 400; i++) update();
    EXPECT_EQ(board().moves, 4 + 1 + 8);
}

}  // namespace
