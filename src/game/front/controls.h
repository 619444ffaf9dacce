// The game's keys, in one place: the moves, undo, and the keys that confirm or
// skip, named as in core/keys.h, and the commands they mean in a level and in
// the menu (a pad's buttons arrive as these keys). The hosts give the movement
// letters by their place on the keyboard and the others by their label, so
// they sit where a player expects them on any keyboard.
#pragma once

#include "core/keys.h"
#include "rules/step.h"

#include <cstdint>

// The one key that stands for undo: another input (a gamepad button) that
// means undo sends this one. Z and U undo too.
constexpr uint8_t KEY_UNDO = KEY_BACKSPACE;

// The direction of the move key released since the last update pass, the
// first of left, right, up, down; DIR_NONE for none.
uint8_t controls_move_released();
// Backspace, Z or U.
bool controls_undo_released();
// Y (with Ctrl or not), or a pad's right shoulder.
bool controls_redo_released();
// C: copy the last win's replay code.
bool controls_copy_released();
// H, or a pad's X.
bool controls_hint_released();
bool controls_hint_held();
// Enter or Space.
bool controls_confirm_released();

// What the keys released since the last update pass ask of a level: a move
// (as controls_move_released chooses it), else undo, redo or a hint, else
// Enter or Space, which open the menu; CMD_NONE for none.
Command controls_level_command();
// What they ask of the menu: Enter or Space take the line, else a move
// chooses (up, down) or goes back (left), and Backspace goes back too.
Command controls_menu_command();
