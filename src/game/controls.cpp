// The game's keys.
#include "game/controls.h"

#include "core/clock.h"
#include "core/platform.h"
#include "game/heart.h"

// Key releases become a direction, an undo or a confirm, with arrows and letters treated alike. A
// letter for which the lookup gives KEY_NONE counts as not released.
static bool letter_released(char letter)
{
    uint8_t key = key_for_char(letter);
    return key != KEY_NONE && key_released(key);
}

static bool move_key_released(uint8_t arrow, char letter)
{
    return key_released(arrow) || letter_released(letter);
}

uint8_t controls_move_released()
{
    // One direction at most comes back: with left and up released together, left wins.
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

bool controls_confirm_released() { return key_released(KEY_ENTER) || key_released(KEY_SPACE); }
