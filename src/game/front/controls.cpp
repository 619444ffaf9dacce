// The game's keys.
#include "game/front/controls.h"

#include "core/input.h"
#include "core/platform.h"

// A letter's code is the one the hosts give its key: the keys in the W A S D
// places are W A S D on every layout, so the moves sit under the left hand;
// any other letter key is the letter its layout types, and a key labelled w,
// a, s or d elsewhere keeps the letter of its place (platform/keyboard.h). So
// Z undoes on the key labelled Z, or on AZERTY on the key in the Z place,
// which is labelled W: the key labelled Z is AZERTY's up.
static bool letter_released(char letter) { return key_released(key_of_letter(letter)); }

static bool move_key_released(uint8_t arrow, char letter)
{
    return key_released(arrow) || letter_released(letter);
}

uint8_t controls_move_released()
{
    if (move_key_released(KEY_LEFT, 'a')) return DIR_LEFT;
    if (move_key_released(KEY_RIGHT, 'd')) return DIR_RIGHT;
    if (move_key_released(KEY_UP, 'w')) return DIR_UP;
    if (move_key_released(KEY_DOWN, 's')) return DIR_DOWN;
    return DIR_NONE;
}

bool controls_undo_released()
{
    return key_released(KEY_UNDO) || letter_released('z') || letter_released('u');
}

bool controls_redo_released() { return key_released(key_for_char('y')); }

bool controls_copy_released() { return key_released(key_for_char('c')); }

bool controls_hint_released() { return key_released(key_for_char('h')); }

bool controls_hint_held() { return key_held(key_for_char('h')); }

bool controls_confirm_released() { return key_released(KEY_ENTER) || key_released(KEY_SPACE); }

Command controls_level_command()
{
    uint8_t move = controls_move_released();
    if (move != DIR_NONE) return (Command)move;
    if (controls_undo_released()) return CMD_UNDO;
    if (controls_redo_released()) return CMD_REDO;
    if (controls_hint_released()) return CMD_HINT;
    if (controls_confirm_released()) return CMD_CONFIRM;
    return CMD_NONE;
}

Command controls_menu_command()
{
    if (controls_confirm_released()) return CMD_CONFIRM;
    uint8_t move = controls_move_released();
    if (move != DIR_NONE) return (Command)move;
    if (key_released(KEY_BACKSPACE)) return CMD_BACK;
    return CMD_NONE;
}
