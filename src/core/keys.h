// The game's names for keys: Windows virtual-key codes, the codes the keyboard
// state is indexed by (input.h) on every host. A host turns its own key events
// into these; the game, the headless scripts and the tests name keys only
// through them. A letter or digit key's code is its upper-case character.
#pragma once

#include <cstdint>
#include <string>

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
    KEY_F11 = 122,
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

// The commands a player may put on keys of their own choosing, in the order
// the settings page lists them. Escape is never one: it always quits or
// pauses, so no choice can lock the player in.
enum KeyCommand : uint8_t {
    KEYCMD_UP,
    KEYCMD_LEFT,
    KEYCMD_DOWN,
    KEYCMD_RIGHT,
    KEYCMD_UNDO,
    KEYCMD_REDO,
    KEYCMD_HINT,
    KEYCMD_RESTART,
    KEYCMD_MENU,
    KEYCMD_MUTE,
    KEYCMD_WINDOW,
    KEYCMD_COPY,
    KEYCMD_COUNT,
};

// The command's name in the settings file and on the settings page ("undo").
const char* key_command_name(KeyCommand command);
// The command of a name; KEYCMD_COUNT for none.
KeyCommand key_command_named(const char* name);

// A key code's name for a person: "Q", "7", "F5", "Enter", "Space", "Left";
// the code in decimal for a key with no name of its own. key_code_named reads
// any of these back; 0 for a name that is no key.
std::string key_code_name(uint8_t code);
uint8_t key_code_named(const std::string& name);
