// The referee's rules, on boards built by hand in a fresh pool.
#include "game/referee.h"

#include "core/keys.h"

#include "game/assets.h"
#include "game/heart.h"
#include "game/host_api.h"
#include "game/level.h"
#include "game/tiles.h"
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
        current_level = 3;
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

TEST_F(Referee, HalvesOnOneCellWinAtOnceAndTheRepairFollows)
{
    add_heart(2, 2);
    add_heart(2, 2);
    referee_add();
    update();
    EXPECT_EQ(count(WIN), 1);
    EXPECT_EQ(entity_count(TAG_HEART), 0u);
    EXPECT_EQ(current_level, 4);
    RepairAnim* repair = (RepairAnim*)entity_find(TAG_REPAIR);
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->position.x, 2);
    EXPECT_EQ(repair->position.z, 1);
    // 1200 ms later (strictly more) a closing curtain leads on, while the
    // mended heart stays in view.
    int updates = 0;
    while (!entity_find(TAG_TRANSITION) && updates < 500) {
        update();
        updates++;
    }
    // It sits after the referee, so its first update ran in the pass that won;
    // the float sum of 72 periods runs a hair over 1200 ms, so the curtain
    // comes with its 72nd update, 71 passes after the win.
    EXPECT_EQ(updates, 71);
    EXPECT_NE(entity_find(TAG_REPAIR), nullptr);
}

TEST_F(Referee, AGlidingHalfReachingTheRestingOneWinsInThatUpdate)
{
    // B against a wall on its right: A glides onto it.
    HeartPiece* a = add_heart(1, 0);
    add_heart(2, 0);
    add_tile(3, 0, 2);
    referee_add();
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
}

TEST_F(Referee, SpikesToggleAfterTwoAttemptsAndAStartedMove)
{
    Tile* spikes = add_tile(-4, -4, TILE_TOGGLE_LOW);
    add_heart(0, 0);
    add_heart(2, 0);
    add_tile(0, 1, 2);
    add_tile(2, 1, 2);
    referee_add();

    // Both blocked: two attempts, no move, no toggle.
    release(KEY_UP);
    update();
    EXPECT_EQ(move_attempts, 2);
    EXPECT_EQ(spikes->number, TILE_TOGGLE_LOW);
    // The next started move toggles in its own pass.
    release(KEY_DOWN);
    update();
    EXPECT_EQ(spikes->number, TILE_TOGGLE_HIGH);
    EXPECT_EQ(move_attempts, 0);
    EXPECT_EQ(moved_flag, 0);
}

TEST_F(Referee, DeathIsDeclaredOncePerLevelStart)
{
    add_heart(0, 0);
    add_heart(3, 3);
    add_tile(0, -1, TILE_DEADLY);
    referee_add();
    release(KEY_DOWN);
    settle();
    for (int i = 0; i < 20; i++) update();
    EXPECT_EQ(count(DIED), 1) << "one died cue, not one per update";
    EXPECT_EQ(entity_count(TAG_TRANSITION), 1u) << "one closing curtain";
}

TEST_F(Referee, DeadlyAndSlideTilesActOnlyWhileBothRest)
{
    // A already rests on the spikes while B is still gliding: the spikes wait
    // until B rests too.
    add_heart(1, 0);
    HeartPiece* b = add_heart(4, 4);
    add_tile(1, 0, TILE_DEADLY);
    referee_add();
    b->moving = true;
    b->target = Vec3{4, 5, 0};
    update();
    EXPECT_EQ(count(DIED), 0) << "not while B moves";
    settle();
    update();
    EXPECT_EQ(count(DIED), 1);
}

TEST_F(Referee, TheSlideCueGoesWithThePushOnly)
{
    HeartPiece* a = add_heart(0, 0);
    add_heart(-4, 4);
    add_tile(1, 0, TILE_SLIDE_X);
    add_tile(0, -1, TILE_SLIDE_X);
    referee_add();
    release(KEY_RIGHT);
    settle();
    EXPECT_EQ(a->position.x, 2) << "pushed on over the slide";
    EXPECT_EQ(count(SLIDE), 1);

    // A half that came down onto a slide along x rests there: no push, no cue,
    // however long the player thinks.
    HeartPiece* c = a;
    c->position = c->start = c->target = Vec3{0, 0, 0};
    played_cues.clear();
    release(KEY_DOWN);
    settle();
    for (int i = 0; i < 30; i++) update();
    EXPECT_EQ(c->position.y, -1);
    EXPECT_EQ(count(SLIDE), 0);
}

TEST_F(Referee, NothingIsDecidedWithoutExactlyTwoHalves)
{
    for (int halves : {1, 3}) {
        start(60);
        for (int i = 0; i < halves; i++) add_heart(0, 0);
        add_tile(0, 0, TILE_DEADLY);
        referee_add();
        for (int i = 0; i < 5; i++) update();
        EXPECT_EQ(count(WIN) + count(DIED), 0) << halves << " halves";
        EXPECT_EQ(entity_count(TAG_HEART), (uint32_t)halves);
    }
}

}  // namespace
