// The game's keys, in one place: each command's key (the player's choice, or
// the game's own: core/settings.h), the keys every command keeps whatever is
// chosen (the arrows move, U and Backspace undo, Space takes a menu line, Esc
// quits), and the commands they mean in a level and in the menu (a pad's
// buttons arrive as these keys). The hosts give the movement letters by their
// place on the keyboard and the others by their label, so they sit where a
// player expects them on any keyboard.
#pragma once

#include "core/keys.h"
#include "rules/step.h"

#include <cstdint>

// The one key that stands for undo: another input (a gamepad button) that
// means undo sends this one. Z and U undo too.
constexpr uint8_t KEY_UNDO = KEY_BACKSPACE;

// With move on press, a held move key moves again after this long, then at
// this period: about five moves a second.
constexpr float MOVE_REPEAT_DELAY_MS = 300.0f;
constexpr float MOVE_REPEAT_PERIOD_MS = 200.0f;

// The command's key released (or held) since the last update pass: its key
// in force, or one of the keys it keeps.
bool controls_released(KeyCommand command);
bool controls_held(KeyCommand command);
// The command a key does, as its key in force or as one it keeps; KEYCMD_COUNT
// for none. Escape is no command's and answers KEYCMD_COUNT too.
KeyCommand controls_key_holder(uint8_t code);
// A key no command may take: Escape, and the keys the commands keep.
bool controls_key_kept(uint8_t code);

// The direction of the move key released since the last update pass, the
// first of left, right, up, down; DIR_NONE for none. With move on press, the
// move key pressed (or due to repeat) in this pass instead.
uint8_t controls_move_released();
bool controls_undo_released();
bool controls_redo_released();
bool controls_copy_released();
bool controls_hint_released();
bool controls_hint_held();
// The menu's key (Enter, until chosen otherwise) or Space.
bool controls_confirm_released();

// What the keys ask of a level in this update pass: a move, else undo, redo
// or a hint, else the menu; CMD_NONE for none. A move comes as its key is
// released, or with move on press as it goes down and again while it is held;
// asked twice in one pass, it answers the same.
Command controls_level_command();
// What they ask of the menu: the menu's key or Space take the line, else a
// move chooses (up, down) or goes back (left), and Backspace goes back too.
Command controls_menu_command();
