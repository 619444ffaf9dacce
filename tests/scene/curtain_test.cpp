/*
 * Checks the life of a curtain from its first update to its action, and the black band it paints
 * on the way. Curtains are put in a fresh pool and driven by update() one display period at a
 * time, or have their progress set by hand and are drawn onto a 256 x 144 canvas whose black
 * pixels are counted. The count of actions run outlives a test, so it is reset in SetUp and before
 * each timed run.
 */
#include "scene/curtain.h"

#include "scene/engine_frames.h"

#include <gtest/gtest.h>

namespace {

using namespace scene_actions;

class CurtainScene : public EngineFrames {
protected:
    void SetUp() override
    {
        EngineFrames::SetUp();
        actions_run = 0;
    }
    // The newest curtain is taken from the end of the entity list. Freeing the list leaves the
    // curtain itself alive.
    Curtain* add(Action action, bool opening)
    {
        curtain_add(action, opening);
        PtrList* all = entity_list(TAG_CURTAIN);
        Curtain* added = (Curtain*)all->items[all->count - 1];
        ptrlist_free(all);
        return added;
    }
    // Columns of screen row 72 painted black by one draw of the curtain.
    int black_columns(Curtain* curtain, float progress)
    {
        // Clears the last draw, whose black would otherwise be counted again. add_screen has to
        // have set screen before this is called.
        screen_draw(renderer.current_screen);
        curtain->progress = progress;
        curtain_draw(curtain);
        int black = 0;
        for (uint16_t x = 0; x < screen->width; x++) black += canvas_get(screen, x, 72) == 0xFF000000u;
        return black;
    }
    Canvas* screen = nullptr;
};

TEST_F(CurtainScene, ReachesProgressOneOnThe31stUpdateAndActsOnThe38th)
{
    for (bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "closing");
        start(60);
        actions_run = 0;
        Curtain* curtain = add(count_action, opening);
        for (int i = 1; i <= 37; i++) {
            update();
            EXPECT_EQ(curtain->progress == 1.0f, i >= 31) << "update " << i;
            EXPECT_LE(curtain->progress, 1.0f);
            // The hold must not run down before progress reaches 1; it is used up between there
            // and the action.
            if (i <= 31) {
                EXPECT_EQ(curtain->hold, 100.0f) << "update " << i;
            }
        }
        EXPECT_EQ(actions_run, 0);
        update();
        EXPECT_EQ(actions_run, 1);
        EXPECT_EQ(entity_count(TAG_CURTAIN), 0u);
    }
}

TEST_F(CurtainScene, ActionMayRebuildTheScene)
{
    // This action destroys the curtain that runs it and the one after it in the middle of an
    // update pass. Updates 39 and 40 would show a second run.
    add(clear_everything, false);
    add(nullptr, true);
    for (int i = 0; i < 40; i++) update();
    EXPECT_EQ(actions_run, 1);
    EXPECT_EQ(entity_total(), 0u);
}

TEST_F(CurtainScene, BandCoversTheWholeViewOrNothingAtItsEnds)
{
    screen = add_screen();
    Curtain* opening = add(nullptr, true);
    Curtain* closing = add(nullptr, false);
    EXPECT_EQ(black_columns(opening, 0.0f), 256);
    EXPECT_EQ(black_columns(opening, 1.0f), 0);
    EXPECT_EQ(black_columns(closing, 0.0f), 0);
    EXPECT_EQ(black_columns(closing, 1.0f), 256);
    // Half way both bands are about 0.7 of the view: the closing one has eased
    // out fast, the opening one eased in slowly.
    int closing_half = black_columns(closing, 0.5f);
    int opening_half = black_columns(opening, 0.5f);
    EXPECT_GT(closing_half, 128);
    EXPECT_LT(closing_half, 256);
    EXPECT_GT(opening_half, 128);
    EXPECT_LT(opening_half, 256);
    // The band is centred on the screen and covers every row.
    screen_draw(renderer.current_screen);
    closing->progress = 0.3f;
    curtain_draw(closing);
    // Columns 127 and 128 are the two in the middle. The left side is measured on the top row and
    // the right one on the bottom row, so a band short of either row fails.
    int left = 0, right = 0;
    while (canvas_get(screen, (uint16_t)(127 - left), 0) == 0xFF000000u) left++;
    while (canvas_get(screen, (uint16_t)(128 + right), 143) == 0xFF000000u) right++;
    EXPECT_GT(left, 0);
    EXPECT_EQ(left, right);
}

TEST(Easing, RunsFromZeroToOne)
{
    EXPECT_NEAR(ease_in(0.0f), 0.0f, 1e-7);
    EXPECT_NEAR(ease_in(1.0f), 1.0f, 1e-7);
    EXPECT_NEAR(ease_out(0.0f), 0.0f, 1e-7);
    EXPECT_NEAR(ease_out(1.0f), 1.0f, 1e-7);
    // At half time ease_in is behind and ease_out ahead, which is why both bands above cover more
    // than half the view there.
    EXPECT_LT(ease_in(0.5f), 0.5f);
    EXPECT_GT(ease_out(0.5f), 0.5f);
}

}  // namespace
