// Keys on Windows in the game's codes: letter keys by their place (the
// scancode) for movement and by the layout's label for the rest
// (platform/keyboard.h), every other key by its virtual-key code.
#pragma once

#include <windows.h>

#include <cstdint>

// The game's key code for a WM_KEYDOWN or WM_KEYUP, 0 for none.
uint8_t win32_game_key(WPARAM virtual_key, LPARAM flags);
// The game's key code of the key that types c in the current layout, 255 when
// no key does.
uint8_t win32_key_for_char(char c);
// The labels of the keys in the W, A, S, D and Z places on the current layout,
// upper case, five characters and a NUL.
void win32_key_labels(char out[6]);
