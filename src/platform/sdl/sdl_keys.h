// The keyboard under SDL as the game's key codes (core/keys.h, the Windows
// virtual-key codes the game's key rules are written in): letter keys by
// place for movement and by label for the rest (platform/keyboard.h).
#pragma once

#include <SDL.h>

#include <cstdint>

// The virtual-key code of an SDL key, 0 for a key the game has no code for.
uint8_t sdl_virtual_key(SDL_Keycode key);
// The game's key code for a key event: letter keys by place for movement and
// by label for the rest (platform/keyboard.h), the others by sdl_virtual_key.
uint8_t sdl_game_key(const SDL_Keysym& key);
// The labels of the keys in the W, A, S, D and Z places on the current layout
// ("ZQSDW" on AZERTY), upper case; a key whose label is not plain ASCII keeps
// its place's letter. out holds five characters and a terminating NUL.
void sdl_key_labels(char out[6]);
// The game's key code of the key that types c in the current layout, 255 when
// no key does.
uint8_t sdl_key_for_char(char c);
