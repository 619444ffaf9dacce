// The keyboard state, indexed by the low byte of the key code.
#include "core/input.h"

#include <cstring>

static bool keys_held[256];
static bool keys_released[256];

void input_key_down(uint32_t code) { keys_held[code & 0xFF] = true; }

void input_key_up(uint32_t code)
{
    keys_held[code & 0xFF] = false;
    keys_released[code & 0xFF] = true;
}

void input_key_cancel(uint32_t code) { keys_held[code & 0xFF] = false; }

bool key_released(uint8_t code) { return keys_released[code]; }
bool key_held(uint8_t code) { return keys_held[code]; }

void input_reset()
{
    memset(keys_held, 0, sizeof keys_held);
    memset(keys_released, 0, sizeof keys_released);
}

void input_end_update() { memset(keys_released, 0, sizeof keys_released); }
