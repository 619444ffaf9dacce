// Keys on any keyboard layout, for every host. The movement keys W A S D are
// taken by their place on the keyboard (the scancode), so they sit under the
// left hand on QWERTY, AZERTY, QWERTZ and Dvorak alike; every other letter key
// is the letter its layout types (R restarts on the key labelled R). A key
// whose label is one of w a s d but which is not in that place keeps the letter
// of its place instead, so no key ever moves the halves but those four.
// Portable: the hosts pass in what only they can ask of the system.
#pragma once

#include <cstdint>

// The game's key code (a Windows virtual-key code) for a letter key: position
// is the letter at its place on a US keyboard ('a'..'z'), or 0 for a key in no
// letter place; label is the character the layout types there, lower case (a
// code point; 0 when it types none). 0 when the key has no code in the game.
uint8_t keyboard_letter_code(char position, uint32_t label);

// The labels of the keys in the W, A, S, D and Z places, upper case, for the
// controls card. typed_at gives what the layout types at a letter's place on a
// US keyboard ('a'..'z'); a key whose label is not plain ASCII keeps its
// place's letter. out holds five characters and a terminating NUL.
void keyboard_key_labels(char out[6], uint32_t (*typed_at)(char place));
