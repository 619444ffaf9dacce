// The keyboard in a page as the game's key codes (core/keys.h): every key by
// its physical position, whatever the layout types there.
#pragma once

#include <cstdint>

// The key of a key by its physical position (KeyboardEvent.code, such as
// "KeyA" or "ArrowLeft"), named as on a US keyboard; 0 for a key the game has
// no code for.
uint8_t web_virtual_key(const char* code);
