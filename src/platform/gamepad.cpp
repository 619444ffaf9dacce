// The pad mapping and the pad's key events.
#include "platform/gamepad.h"

#include "core/input.h"
#include "core/keys.h"
#include "core/platform.h"

#include <cstdlib>

static uint8_t stick_direction(int32_t x, int32_t y, uint8_t held_before)
{
    // A push already held lasts until the stick is back inside the dead zone
    // on that axis.
    uint8_t held = held_before & PAD_MOVES;
    if (held == PAD_LEFT && x < -PAD_DEAD_ZONE) return PAD_LEFT;
    if (held == PAD_RIGHT && x > PAD_DEAD_ZONE) return PAD_RIGHT;
    if (held == PAD_UP && y > PAD_DEAD_ZONE) return PAD_UP;
    if (held == PAD_DOWN && y < -PAD_DEAD_ZONE) return PAD_DOWN;
    if (held && (std::abs(x) > PAD_DEAD_ZONE || std::abs(y) > PAD_DEAD_ZONE)) {
        // Swung round to another direction without coming back: no new push
        // until it does, or one sweep would make two moves.
        return held;
    }
    if (std::abs(x) >= std::abs(y)) {
        if (x < -PAD_PUSH) return PAD_LEFT;
        if (x > PAD_PUSH) return PAD_RIGHT;
    } else {
        if (y > PAD_PUSH) return PAD_UP;
        if (y < -PAD_PUSH) return PAD_DOWN;
    }
    return 0;
}

uint16_t pad_actions(const PadState& state, uint16_t held_before)
{
    if (!state.connected) return 0;
    uint16_t actions = 0;
    uint8_t dpad = (state.left ? PAD_LEFT : 0) | (state.right ? PAD_RIGHT : 0) | (state.up ? PAD_UP : 0) |
                   (state.down ? PAD_DOWN : 0);
    uint8_t held_move = (uint8_t)(held_before & PAD_MOVES);
    if (dpad) {
        // Two arrows at once on the d-pad (a thumb on a corner): the one held
        // already stays, else the first in the order left, right, up, down.
        if (held_move & dpad) actions |= held_move & dpad;
        else actions |= dpad & (uint8_t)-(int8_t)dpad;  // the lowest bit
    } else {
        actions |= stick_direction(state.stick_x, state.stick_y, held_move);
    }
    if (state.b) actions |= PAD_UNDO;
    if (state.y) actions |= PAD_RESTART;
    if (state.start) actions |= PAD_MENU;
    if (state.right_shoulder) actions |= PAD_REDO;
    if (state.x) actions |= PAD_HINT;
    return actions;
}

uint8_t pad_action_key(PadAction action)
{
    switch (action) {
    case PAD_LEFT: return KEY_LEFT;
    case PAD_UP: return KEY_UP;
    case PAD_RIGHT: return KEY_RIGHT;
    case PAD_DOWN: return KEY_DOWN;
    case PAD_UNDO: return KEY_BACKSPACE;
    case PAD_RESTART: return settings_command_key(KEYCMD_RESTART);
    case PAD_MENU: return settings_command_key(KEYCMD_MENU);
    case PAD_REDO: return settings_command_key(KEYCMD_REDO);
    case PAD_HINT: return settings_command_key(KEYCMD_HINT);
    }
    return KEY_NONE;
}

void pad_feed(PadTracker& pad, const PadState& state)
{
    uint16_t now = pad_actions(state, pad.held);
    for (uint16_t bit = 1; bit <= PAD_HINT; bit = (uint16_t)(bit << 1)) {
        bool was = pad.held & bit, is = now & bit;
        if (was == is) continue;
        uint8_t key = pad_action_key((PadAction)bit);
        if (key == KEY_NONE) continue;
        if (is) input_key_down(key);
        else if (state.connected) input_key_up(key);
        else input_key_cancel(key);
    }
    pad.held = now;
}
