// Gamepads through SDL's game controller interface, on SDL's virtual joystick:
// a pad plugged in during play, its d-pad, stick and buttons reaching the
// game's keys, and a pad pulled out mid-push.
#include "platform/sdl/sdl_gamepad.h"

#include "core/input.h"
#include "core/keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class SdlGamepad : public testing::Test {
protected:
    void SetUp() override
    {
        input_reset();
        ASSERT_TRUE(sdl_gamepad_open()) << SDL_GetError();
    }
    void TearDown() override
    {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        sdl_gamepad_close();
        input_reset();
    }

    // A pad with the standard controller's buttons and axes, plugged in now.
    void plug()
    {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Velmora test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);  // the handle the values are set through
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }

    // One frame of the host: its events, then the pads read into the keys;
    // returns the keys released in it.
    std::vector<int> frame()
    {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event)) sdl_gamepad_event(event);
        sdl_gamepad_poll();
        std::vector<int> released;
        for (int code = 1; code < 255; code++)
            if (key_released((uint8_t)code)) released.push_back(code);
        input_end_update();
        return released;
    }

    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down); }
    void axis(SDL_GameControllerAxis a, int16_t value) { SDL_JoystickSetVirtualAxis(joystick, a, value); }

    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlGamepad, APadPluggedInDuringPlayMovesUndoesAndLetsGoWhenPulledOut)
{
    EXPECT_EQ(sdl_gamepad_count(), 0);
    frame();
    plug();
    frame();
    ASSERT_EQ(sdl_gamepad_count(), 1) << "the pad plugged in during play is opened";

    // D-pad right: held while pressed, one move when let go.
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(key_held(KEY_RIGHT));
    EXPECT_TRUE(frame().empty());
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(frame(), std::vector<int>{KEY_RIGHT});

    // The stick pushed up (SDL's y is negative upwards), held, and back: one Up.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    frame();
    axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
    EXPECT_TRUE(frame().empty());
    axis(SDL_CONTROLLER_AXIS_LEFTY, -2000);
    EXPECT_EQ(frame(), std::vector<int>{KEY_UP});

    // B undoes (Backspace), Start is Enter.
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_START, true);
    frame();
    button(SDL_CONTROLLER_BUTTON_B, false);
    button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(frame(), (std::vector<int>{KEY_BACKSPACE, KEY_ENTER}));

    // Pulled out with the stick pushed left: nothing stays held, and no move.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    frame();
    ASSERT_TRUE(key_held(KEY_LEFT));
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    device = -1;
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    EXPECT_TRUE(frame().empty());
    EXPECT_FALSE(key_held(KEY_LEFT));
    EXPECT_EQ(sdl_gamepad_count(), 0);
}

}  // namespace
