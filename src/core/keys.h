// The game's names for keys: Windows virtual-key codes, the codes the keyboard
// state is indexed by (input.h) on every host. A host turns its own key events
// into these; the game, the headless scripts and the tests name keys only
// through them. A letter or digit key's code is its upper-case character.
#pragma once

#include <cstdint>

enum : uint8_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_SHIFT = 16,
    KEY_CONTROL = 17,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_F1 = 112,  // F1 .. F12 follow in order
    KEY_NONE = 255,  // no key: what key_for_char answers where no key types a character
};

// The code of the key marked with a letter or digit ('a' and 'A' alike), as on a
// US layout; KEY_NONE for any other character. The key that types a character
// in the player's own layout is key_for_char (platform.h).
constexpr uint8_t key_of_letter(char c)
{
    if (c >= 'a' && c <= 'z') return (uint8_t)(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return (uint8_t)c;
    return KEY_NONE;
}

// The code for a key's name in scripts: "escape", "enter", "space",
// "backspace", "left", "up", "right", "down"; KEY_NONE for any other name.
uint8_t key_named(const char* name);
