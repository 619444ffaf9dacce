// The keyboard state: held keys and the releases an update pass sees.
#include "core/input.h"
#include "core/keys.h"

#include <gtest/gtest.h>

namespace {

class Keys : public ::testing::Test {
protected:
    void SetUp() override { input_reset(); }
};

TEST_F(Keys, AReleaseIsSeenUntilTheUpdatePassEnds)
{
    input_key_down('A');
    EXPECT_TRUE(key_held('A'));
    EXPECT_FALSE(key_released('A'));
    input_key_up('A');
    input_key_down('B');
    input_key_up('B');
    input_key_up('B');  // several releases read as one
    EXPECT_FALSE(key_held('A'));
    EXPECT_TRUE(key_released('A'));
    EXPECT_TRUE(key_released('B'));
    input_end_update();
    for (int code = 0; code < 256; code++) ASSERT_FALSE(key_released((uint8_t)code)) << code;
}

TEST_F(Keys, AutoRepeatIsNoRelease)
{
    for (int i = 0; i < 5; i++) input_key_down(KEY_LEFT);
    EXPECT_FALSE(key_released(KEY_LEFT));
    EXPECT_TRUE(key_held(KEY_LEFT));
}

TEST_F(Keys, CodesAreCutToTheirLowByte)
{
    input_key_up(0x100 + KEY_ESCAPE);
    EXPECT_TRUE(key_released(KEY_ESCAPE));
}

TEST_F(Keys, ResetForgetsHeldKeys)
{
    input_key_down('W');
    input_reset();
    EXPECT_FALSE(key_held('W'));
    input_key_down('W');  // the auto-repeat of the still-held key
    input_key_up('W');
    EXPECT_TRUE(key_released('W'));
}

}  // namespace
