// Gamepads, for every host: one pure mapping from what a pad reports to the
// game's actions, and the one place that turns those actions into the game's
// key events. The d-pad and the left stick move (one move per push: the game
// moves on a key's release, so a push is held as the arrow and let go when the
// stick comes back), B undoes, Y restarts, Start opens the menu or skips a
// video (the game's Enter), the right shoulder redoes and X asks for a hint. A pad that goes away leaves no key held and makes
// no move. Portable: each host reads its pads (SDL's game controllers, XInput)
// into PadState.
#pragma once

#include <cstdint>

// One pad as its host reads it. Sticks run -32768..32767 with y up positive
// (XInput's sense; an SDL host turns its axis round).
struct PadState {
    bool connected = false;
    bool up = false, down = false, left = false, right = false;  // d-pad
    int16_t stick_x = 0, stick_y = 0;                             // left stick
    bool b = false, x = false, y = false;  // the face buttons the game uses, Xbox names (A does nothing)
    bool right_shoulder = false;
    bool start = false;
};

// What a pad asks of the game, one bit each.
enum PadAction : uint16_t {
    PAD_LEFT = 1,
    PAD_RIGHT = 2,
    PAD_UP = 4,
    PAD_DOWN = 8,
    PAD_UNDO = 16,
    PAD_RESTART = 32,
    PAD_MENU = 64,  // Start: open the menu, skip a video
    PAD_REDO = 128,
    PAD_HINT = 256,
};
constexpr uint8_t PAD_MOVES = PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_DOWN;

// The stick is pushed past PAD_PUSH and back once under PAD_DEAD_ZONE: the gap
// keeps a stick resting near the edge from moving twice.
constexpr int32_t PAD_DEAD_ZONE = 8000;
constexpr int32_t PAD_PUSH = 16000;

// The actions held now, given those held at the last reading: one direction at
// most (the d-pad before the stick, the stick's stronger axis), none at all for
// a pad that is not connected.
uint16_t pad_actions(const PadState& state, uint16_t held_before);

// The game's key codes for the actions: the arrows, Backspace (undo), the keys
// that type r (restart), y (redo) and h (hint), and Enter (menu, skip).
uint8_t pad_action_key(PadAction action);

// One pad as the game sees it between readings.
struct PadTracker {
    uint16_t held = 0;
};
// Reads a pad's new state into the game's keyboard: a newly held action
// presses its key, one let go releases it (that is the move), and a pad gone
// away lets go of everything without a release.
void pad_feed(PadTracker& pad, const PadState& state);
