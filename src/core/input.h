// The keyboard state: which keys are held and which came up since the last
// update pass. Hosts feed it key events in the game's codes (core/keys.h); the
// host loop and the game ask it for releases.
#pragma once

#include <cstdint>

// Keyboard, indexed by the low byte of the Windows virtual-key code.
void input_key_down(uint32_t code);
void input_key_up(uint32_t code);
// The key is no longer held, without a release: its device went away.
void input_key_cancel(uint32_t code);
bool key_released(uint8_t code);
bool key_held(uint8_t code);
void input_reset();
// Forget the releases; called after each update pass that ran.
void input_end_update();
