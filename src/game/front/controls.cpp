// The game's keys.
#include "game/front/controls.h"

#include "core/clock.h"
#include "core/engine.h"
#include "core/input.h"
#include "core/platform.h"
#include "core/settings.h"

// The keys a command keeps whatever the player chooses, so the arrows always
// move and Backspace always undoes; KEY_NONE ends each list.
static const uint8_t* kept_keys(KeyCommand command)
{
    static const uint8_t NONE[] = {KEY_NONE};
    static const uint8_t UP[] = {KEY_UP, KEY_NONE}, LEFT[] = {KEY_LEFT, KEY_NONE};
    static const uint8_t DOWN[] = {KEY_DOWN, KEY_NONE}, RIGHT[] = {KEY_RIGHT, KEY_NONE};
    static const uint8_t UNDO[] = {KEY_UNDO, key_of_letter('u'), KEY_NONE};
    static const uint8_t MENU[] = {KEY_SPACE, KEY_NONE};
    switch (command) {
    case KEYCMD_UP: return UP;
    case KEYCMD_LEFT: return LEFT;
    case KEYCMD_DOWN: return DOWN;
    case KEYCMD_RIGHT: return RIGHT;
    case KEYCMD_UNDO: return UNDO;
    case KEYCMD_MENU: return MENU;
    default: return NONE;
    }
}

bool controls_released(KeyCommand command)
{
    if (key_released(settings_command_key(command))) return true;
    for (const uint8_t* key = kept_keys(command); *key != KEY_NONE; key++)
        if (key_released(*key)) return true;
    return false;
}

bool controls_held(KeyCommand command)
{
    if (key_held(settings_command_key(command))) return true;
    for (const uint8_t* key = kept_keys(command); *key != KEY_NONE; key++)
        if (key_held(*key)) return true;
    return false;
}

bool controls_key_kept(uint8_t code)
{
    if (code == KEY_ESCAPE) return true;
    for (int command = 0; command < KEYCMD_COUNT; command++)
        for (const uint8_t* key = kept_keys((KeyCommand)command); *key != KEY_NONE; key++)
            if (*key == code) return true;
    return false;
}

KeyCommand controls_key_holder(uint8_t code)
{
    for (int command = 0; command < KEYCMD_COUNT; command++) {
        if (settings_command_key((KeyCommand)command) == code) return (KeyCommand)command;
        for (const uint8_t* key = kept_keys((KeyCommand)command); *key != KEY_NONE; key++)
            if (*key == code) return (KeyCommand)command;
    }
    return KEYCMD_COUNT;
}

// In the order a released move is taken.
static const KeyCommand MOVES[4] = {KEYCMD_LEFT, KEYCMD_RIGHT, KEYCMD_UP, KEYCMD_DOWN};
static const uint8_t MOVE_DIRS[4] = {DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN};

bool controls_undo_released() { return controls_released(KEYCMD_UNDO); }
bool controls_redo_released() { return controls_released(KEYCMD_REDO); }
bool controls_copy_released() { return controls_released(KEYCMD_COPY); }
bool controls_hint_released() { return controls_released(KEYCMD_HINT); }
bool controls_hint_held() { return controls_held(KEYCMD_HINT); }
bool controls_confirm_released() { return controls_released(KEYCMD_MENU); }

// Move on press: which move keys were down at the last pass, and for how long.
struct PressedMoves {
    double pass = -1.0;  // the update pass the answer below is for
    uint8_t answer = DIR_NONE;
    bool down[4] = {};
    float held_ms[4] = {};
    int repeats[4] = {};
};
static PressedMoves pressed;

static uint8_t move_pressed()
{
    if (pressed.pass == engine.last_update_ms) return pressed.answer;
    pressed.pass = engine.last_update_ms;
    pressed.answer = DIR_NONE;
    for (int i = 0; i < 4; i++) {
        bool down = controls_held(MOVES[i]);
        bool fire = false;
        if (down && !pressed.down[i]) {
            fire = true;
            pressed.held_ms[i] = 0;
            pressed.repeats[i] = 0;
        } else if (down) {
            pressed.held_ms[i] = (float)((double)pressed.held_ms[i] + frame_step_ms());
            float due = MOVE_REPEAT_DELAY_MS + (float)pressed.repeats[i] * MOVE_REPEAT_PERIOD_MS;
            if (pressed.held_ms[i] >= due) {
                fire = true;
                pressed.repeats[i]++;
            }
        } else if (!pressed.down[i] && controls_released(MOVES[i])) {
            fire = true;  // down and up again between two passes
        }
        pressed.down[i] = down;
        if (fire && pressed.answer == DIR_NONE) pressed.answer = MOVE_DIRS[i];
    }
    return pressed.answer;
}

static uint8_t move_key_released()
{
    for (int i = 0; i < 4; i++)
        if (controls_released(MOVES[i])) return MOVE_DIRS[i];
    return DIR_NONE;
}

// With move on press, every scene takes a move key as it goes down: a skip
// by a move key (the repair, a video) comes with the move's own press, not
// with the release that follows the move.
uint8_t controls_move_released()
{
    return engine.settings.move_on_press ? move_pressed() : move_key_released();
}

Command controls_level_command()
{
    // Kept up to date while the setting is off, so turning it on starts clean.
    uint8_t on_press = move_pressed();
    uint8_t move = engine.settings.move_on_press ? on_press : move_key_released();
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
