// XInput pads.
#include "platform/win32/win32_gamepad.h"

#include "core/clock.h"
#include "core/input.h"
#include "platform/gamepad.h"

#include <windows.h>
#include <xinput.h>

#include <initializer_list>

using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

static GetState xinput_get_state = nullptr;
static PadTracker trackers[XUSER_MAX_COUNT];
static bool connected[XUSER_MAX_COUNT];
// Asking an empty slot is slow on some systems: empty slots are asked again
// once a second, which is soon enough for a pad plugged in during play.
static uint64_t next_search_us = 0;
constexpr uint64_t SEARCH_EVERY_US = 1000000;

bool win32_gamepad_open()
{
    if (xinput_get_state) return true;
    for (const char* name : {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"}) {
        HMODULE library = LoadLibraryA(name);
        if (!library) continue;
        xinput_get_state = (GetState)(void*)GetProcAddress(library, "XInputGetState");
        if (xinput_get_state) return true;
        FreeLibrary(library);
    }
    return false;
}

static PadState pad_state(const XINPUT_GAMEPAD& pad)
{
    auto held = [&pad](WORD button) { return (pad.wButtons & button) != 0; };
    PadState state;
    state.connected = true;
    state.up = held(XINPUT_GAMEPAD_DPAD_UP);
    state.down = held(XINPUT_GAMEPAD_DPAD_DOWN);
    state.left = held(XINPUT_GAMEPAD_DPAD_LEFT);
    state.right = held(XINPUT_GAMEPAD_DPAD_RIGHT);
    state.stick_x = pad.sThumbLX;
    state.stick_y = pad.sThumbLY;  // up is positive, as the mapping has it
    state.b = held(XINPUT_GAMEPAD_B);
    state.x = held(XINPUT_GAMEPAD_X);
    state.y = held(XINPUT_GAMEPAD_Y);
    state.right_shoulder = held(XINPUT_GAMEPAD_RIGHT_SHOULDER);
    state.start = held(XINPUT_GAMEPAD_START);
    return state;
}

void win32_gamepad_poll()
{
    if (!xinput_get_state) return;
    uint64_t now = clock_us();
    bool search = now >= next_search_us;
    if (search) next_search_us = now + SEARCH_EVERY_US;
    for (DWORD slot = 0; slot < XUSER_MAX_COUNT; slot++) {
        if (!connected[slot] && !search) continue;
        XINPUT_STATE state = {};
        bool there = xinput_get_state(slot, &state) == ERROR_SUCCESS;
        if (there) pad_feed(trackers[slot], pad_state(state.Gamepad));
        else if (connected[slot]) pad_feed(trackers[slot], PadState{});  // gone: let go, no move
        connected[slot] = there;
    }
}
