// The keyboard state: which keys are held and which came up since the last
// update pass, and the text typed and the last pointer press since then. Hosts
// feed it key events in the game's codes (core/keys.h), text and presses; the
// host loop and the game ask it for releases.
#pragma once

#include <cstdint>
#include <string>

// Keyboard, indexed by the low byte of the Windows virtual-key code.
void input_key_down(uint32_t code);
void input_key_up(uint32_t code);
// The key is no longer held, without a release: its device went away.
void input_key_cancel(uint32_t code);
bool key_released(uint8_t code);
bool key_held(uint8_t code);
void input_reset();
// Text typed, in UTF-8, and a pointer press (a mouse button, a tap) in display
// pixels from the top-left, as the hosts report them.
void input_text(const char* utf8);
void input_pointer_press(int32_t x, int32_t y);
// The text typed since the last update pass.
const std::string& input_typed();
// The last pointer press since the last update pass; false for none.
bool input_pointer(int32_t* x, int32_t* y);
// Whether the input has anything for the coming pass: a key went down, came up
// or went away, text or a press came, or a key is held (what a held key does
// may go on with time).
bool input_active();
// Forget the releases, the text and the press; called after each update pass
// that ran.
void input_end_update();
