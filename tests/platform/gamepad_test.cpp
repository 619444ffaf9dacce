// The pad mapping: what a pad's state asks of the game, and the key events a
// sequence of readings makes.
#include "platform/gamepad.h"

#include "core/input.h"
#include "core/keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PadState pad() { PadState s; s.connected = true; return s; }
PadState stick(int16_t x, int16_t y) { PadState s = pad(); s.stick_x = x; s.stick_y = y; return s; }

TEST(PadActions, MapsTheDpadStickAndButtons)
{
    PadState dpad_left = pad(), corner = pad(), buttons = pad(), gone = pad();
    dpad_left.left = true;
    corner.up = corner.right = true;
    buttons.b = buttons.y = buttons.start = true;
    PadState dpad_over_stick = stick(0, 30000);
    dpad_over_stick.down = true;
    gone.connected = false;
    PadState helpers = pad();
    helpers.right_shoulder = helpers.x = true;
    gone.left = gone.b = true;
    struct Case {
        const char* what;
        PadState state;
        uint16_t before, expected;
    } cases[] = {
        {"at rest", pad(), 0, 0},
        {"d-pad left", dpad_left, 0, PAD_LEFT},
        {"d-pad corner: the first of the two", corner, 0, PAD_RIGHT},
        {"d-pad corner: the one held stays", corner, PAD_UP, PAD_UP},
        {"the d-pad before the stick", dpad_over_stick, 0, PAD_DOWN},
        {"B undoes, Y restarts, Start is the menu", buttons, 0, PAD_UNDO | PAD_RESTART | PAD_MENU},
        {"the right shoulder redoes, X asks for a hint", helpers, 0, PAD_REDO | PAD_HINT},
        {"stick inside the dead zone", stick(7000, -7000), 0, 0},
        {"stick between dead zone and push: no new push", stick(12000, 0), 0, 0},
        {"stick pushed right", stick(20000, 3000), 0, PAD_RIGHT},
        {"stick pushed up (y up positive)", stick(-3000, 20000), 0, PAD_UP},
        {"stick pushed down-left, more down", stick(-17000, -25000), 0, PAD_DOWN},
        {"a held push lasts down to the dead zone", stick(-9000, 0), PAD_LEFT, PAD_LEFT},
        {"and ends inside it", stick(-7000, 0), PAD_LEFT, 0},
        {"a sweep round to up is the same push", stick(-2000, 25000), PAD_LEFT, PAD_LEFT},
        {"a pad not connected asks nothing", gone, PAD_LEFT, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pad_actions(c.state, c.before), c.expected) << c.what;
}

// Releases seen by the game after feeding readings one by one.
std::vector<uint8_t> releases_after(const std::vector<PadState>& readings)
{
    input_reset();
    PadTracker tracker;
    std::vector<uint8_t> released;
    for (const PadState& reading : readings) {
        pad_feed(tracker, reading);
        for (int code = 1; code < 255; code++)
            if (key_released((uint8_t)code)) released.push_back((uint8_t)code);
        input_end_update();
    }
    return released;
}

TEST(PadFeed, OneMovePerPushAndNoKeyLeftHeldByAPadThatGoesAway)
{
    // A stick pushed left and held over many readings, wobbling, then back.
    std::vector<PadState> push = {stick(-20000, 0), stick(-30000, 2000), stick(-12000, -4000), stick(-20000, 0),
                                  stick(-1000, 0), pad()};
    EXPECT_EQ(releases_after(push), std::vector<uint8_t>{KEY_LEFT}) << "one Left";

    // Right twice with the d-pad, then B: two moves and an undo (Backspace).
    PadState right = pad(), undo = pad();
    right.right = true;
    undo.b = true;
    EXPECT_EQ(releases_after({right, pad(), right, right, pad(), undo, pad()}), (std::vector<uint8_t>{KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE}));

    // Unplugged mid-push: the key is let go without a release, so no move.
    PadState unplugged;
    input_reset();
    PadTracker tracker;
    pad_feed(tracker, stick(0, -25000));
    EXPECT_TRUE(key_held(KEY_DOWN));
    pad_feed(tracker, unplugged);
    EXPECT_FALSE(key_held(KEY_DOWN));
    EXPECT_FALSE(key_released(KEY_DOWN));
    input_reset();
}

}  // namespace
