#include "game/board/tags.h"
#include "game/board/heart.h"

#include "core/engine.h"
#include "core/platform.h"
#include "game/host_api.h"

#include "core/keys.h"
#include "game/board/board.h"
#include "game/board/tiles.h"
#include "game/board_frames.h"

#include <gtest/gtest.h>

namespace {

const char* const WALL_CUE = "assets/sounds/wall.wav";

class Hearts : public BoardFrames {
protected:
    // Updates until the piece rests again; the count of updates it took.
    int settle(HeartPiece* piece)
    {
        int updates = 0;
        while (piece->moving && updates < 1000) {
            update();
            updates++;
        }
        return updates;
    }
};

struct WrapCase {
    Vec3 from;
    uint8_t key;
    Vec3 beyond;   // where the glide ends before the wrap
    Vec3 wrapped;  // where the piece comes to rest
};

const WrapCase WRAP_CASES[] = {
    {{5, 2, 0}, KEY_RIGHT, {6, 2, 0}, {-5, 2, 0}},
    {{-5, 2, 0}, KEY_LEFT, {-6, 2, 0}, {5, 2, 0}},
    {{3, 5, 0}, KEY_UP, {3, 6, 0}, {3, -5, 0}},
    {{3, -5, 0}, KEY_DOWN, {3, -6, 0}, {3, 5, 0}},
};

TEST_F(Hearts, WrapsAtEveryEdgeAfterGlidingBeyondIt)
{
    for (const WrapCase& c : WRAP_CASES) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y);
        start(60);
        records.clear();
        HeartPiece* piece = add_heart(c.from.x, c.from.y);
        add_heart(0, 0);
        add_referee();
        release(c.key);
        update();
        ASSERT_TRUE(piece->moving);
        while (!vec3_equal(piece->position, piece->target)) update();
        EXPECT_TRUE(vec3_equal(piece->position, c.beyond));
        update();
        EXPECT_FALSE(piece->moving);
        EXPECT_TRUE(vec3_equal(piece->position, c.wrapped));
        EXPECT_TRUE(vec3_equal(piece->start, c.wrapped));
        EXPECT_TRUE(vec3_equal(piece->target, c.wrapped));
    }
}

TEST_F(Hearts, WallTestIsOnTheWrappedCell)
{
    for (const WrapCase& c : WRAP_CASES) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y);
        start(60);
        records.clear();
        // A safe spike on the same cell, listed first, must not end the scan.
        add_tile(c.wrapped.x, c.wrapped.y, TILE_TOGGLE_LOW);
        add_tile(c.wrapped.x, c.wrapped.y, 2);
        add_tile(c.beyond.x, c.beyond.y, 2);  // off the board: never tested
        HeartPiece* piece = add_heart(c.from.x, c.from.y);
        add_heart(0, 0);
        add_referee();
        release(c.key);
        update();
        EXPECT_FALSE(piece->moving);
        EXPECT_TRUE(vec3_equal(piece->position, c.from));
        EXPECT_TRUE(vec3_equal(piece->target, c.from));
        EXPECT_EQ(played_cues, std::vector<std::string>{WALL_CUE});
    }
}

TEST_F(Hearts, OneHalfBlockedBesideOneGliding)
{
    HeartPiece* a = add_heart(0, 0);
    HeartPiece* b = add_heart(2, 0);
    add_tile(3, 0, 40);
    add_referee();
    release(KEY_RIGHT);
    update();
    EXPECT_TRUE(a->moving);
    EXPECT_FALSE(b->moving);
    EXPECT_EQ(played_cues, std::vector<std::string>{WALL_CUE});
}

TEST_F(Hearts, KeyChoicePerUpdate)
{
    HeartPiece* piece = add_heart(0, 0);
    add_heart(3, 3);
    add_referee();
    release(KEY_LEFT);
    release(KEY_UP);
    release(key_of_letter('a'));
    update();
    EXPECT_TRUE(vec3_equal(piece->target, Vec3{-1, 0, 0}));
    settle(piece);
    update();
    EXPECT_FALSE(piece->moving) << "one move for the keys of one update";
}

TEST_F(Hearts, MovementLettersAreTheKeysInTheWASDPlacesWhateverTheLayout)
{
    // AZERTY: 'w' is typed by the key in QWERTY's Z place and 'a' by the Q
    // place. The hosts give the keys in the W A S D places the codes W A S D,
    // so those move, and the keys that merely type w and a do not.
    PlatformServices services = platform();
    services.key_for_char = [](char c) -> uint8_t {
        switch (c) {
        case 'a': return 'Q';
        case 'w': return 'Z';
        default: return key_of_letter(c);
        }
    };
    platform_install(services);
    HeartPiece* piece = add_heart(0, 0);
    add_heart(3, 3);
    add_referee();
    release('Z');
    release('Q');
    update();
    EXPECT_FALSE(piece->moving);
    release('W');
    update();
    EXPECT_TRUE(vec3_equal(piece->target, Vec3{0, 1, 0}));
    settle(piece);
    update();
    release('A');
    update();
    EXPECT_TRUE(vec3_equal(piece->target, Vec3{-1, 1, 0}));
}

struct GlideCase {
    int hertz;
    int glide_updates;  // updates from the first step of the glide to the target
};

class HeartGlide : public Hearts, public testing::WithParamInterface<GlideCase> {};

TEST_P(HeartGlide, OneCellTakes200MsOfGameTime)
{
    const GlideCase c = GetParam();
    start(c.hertz);
    HeartPiece* piece = add_heart(0, 0);
    add_heart(3, 3);
    add_referee();
    release(KEY_RIGHT);
    update();  // the move starts; the glide begins with the next update
    ASSERT_TRUE(piece->moving);
    int updates = 0;
    float last_x = piece->position.x;
    while (!vec3_equal(piece->position, piece->target) && updates < 1000) {
        if (updates == 2) release(KEY_LEFT);  // kept until the piece rests
        update();
        updates++;
        EXPECT_GT(piece->position.x, last_x);
        last_x = piece->position.x;
    }
    EXPECT_EQ(updates, c.glide_updates);
    double glide_ms = updates * frame_step_ms();
    EXPECT_GE(glide_ms, 200.0 - 1e-3);
    EXPECT_LT(glide_ms, 200.0 + frame_step_ms());
    update();
    EXPECT_FALSE(piece->moving);
    EXPECT_TRUE(vec3_equal(piece->position, Vec3{1, 0, 0}));
    update();
    EXPECT_TRUE(piece->moving) << "the release during the glide is played now";
    EXPECT_TRUE(vec3_equal(piece->target, Vec3{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Rates, HeartGlide, testing::Values(GlideCase{60, 12}, GlideCase{144, 29}),
                         [](const testing::TestParamInfo<GlideCase>& info) {
                             return std::to_string(info.param.hertz) + "Hz";
                         });

TEST_F(Hearts, DrawsItsAnimationCellCutToTheBoard)
{
    Canvas* screen = add_screen();
    // Two 10 x 10 cells: frame 0 red, frame 1 green.
    Canvas* image = canvas_new(size_make(20, 10));
    for (uint16_t y = 0; y < 10; y++)
        for (uint16_t x = 0; x < 20; x++) canvas_set(image, x, y, x < 10 ? 0xFF0000FFu : 0xFF00FF00u);
    heart_add(image, Vec3{5.5f, 0, 0});  // half beyond the right edge
    HeartPiece* piece = (HeartPiece*)entity_find(TAG_HEART);
    heart_draw(piece);
    // Centred on world (55, -11): columns 50 .. 54 inside the board, 55 on cut.
    EXPECT_EQ(canvas_get(screen, 128 + 54, 72 + 11), 0xFF0000FFu);
    EXPECT_EQ(canvas_get(screen, 128 + 50, 72 + 11), 0xFF0000FFu);
    EXPECT_EQ(canvas_get(screen, 128 + 55, 72 + 11), 0u);
    piece->anim->index = 1;
    heart_draw(piece);
    EXPECT_EQ(canvas_get(screen, 128 + 54, 72 + 11), 0xFF00FF00u);
    canvas_free(image);
}

TEST_F(Hearts, TheRestartKeyIsTheOneThatTypesRAndMMutes)
{
    PlatformServices services = platform();
    services.key_for_char = [](char c) -> uint8_t {
        return c == 'r' ? key_of_letter('p') : c == 'm' ? key_of_letter('m') : (uint8_t)KEY_NONE;
    };  // a layout with r on P
    platform_install(services);
    const LifetimeHooks hooks = game_lifetime_hooks();
    engine.quit_requested = engine.restart_requested = false;
    release(key_of_letter('r'));
    hooks.frame_keys();
    EXPECT_FALSE(engine.restart_requested) << "the key in the R place types p here";
    update();
    release(key_of_letter('p'));
    hooks.frame_keys();
    EXPECT_TRUE(engine.restart_requested && engine.quit_requested);
    engine.quit_requested = engine.restart_requested = false;
}

}  // namespace
