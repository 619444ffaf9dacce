// The keyboard state, indexed by the low byte of the key code.
#include "core/input.h"

#include <cstring>

static bool keys_held[256];
static bool keys_released[256];
// Something came since the last update pass.
static bool input_came = false;

void input_key_down(uint32_t code)
{
    keys_held[code & 0xFF] = true;
    input_came = true;
}

void input_key_up(uint32_t code)
{
    keys_held[code & 0xFF] = false;
    keys_released[code & 0xFF] = true;
    input_came = true;
}

void input_key_cancel(uint32_t code)
{
    keys_held[code & 0xFF] = false;
    input_came = true;
}

bool key_released(uint8_t code) { return keys_released[code]; }
bool key_held(uint8_t code) { return keys_held[code]; }

// Typed text and the last pointer press wait, like key releases, for the next
// update pass. A burst larger than anyone types between two frames is cut.
static constexpr size_t TYPED_MAX = 256;
static std::string typed;
static bool pointer_pressed = false;
static int32_t pointer_x = 0, pointer_y = 0;

void input_text(const char* utf8)
{
    if (!utf8) return;
    for (const char* p = utf8; *p && typed.size() < TYPED_MAX; p++) typed += *p;
    input_came = true;
}

const std::string& input_typed() { return typed; }

void input_pointer_press(int32_t x, int32_t y)
{
    pointer_pressed = true;
    input_came = true;
    pointer_x = x;
    pointer_y = y;
}

bool input_pointer(int32_t* x, int32_t* y)
{
    if (!pointer_pressed) return false;
    if (x) *x = pointer_x;
    if (y) *y = pointer_y;
    return true;
}

void input_reset()
{
    memset(keys_held, 0, sizeof keys_held);
    memset(keys_released, 0, sizeof keys_released);
    typed.clear();
    pointer_pressed = false;
    input_came = false;
}

bool input_active()
{
    if (input_came) return true;
    for (bool held : keys_held)
        if (held) return true;
    return false;
}

void input_end_update()
{
    input_came = false;
    memset(keys_released, 0, sizeof keys_released);
    typed.clear();
    pointer_pressed = false;
}
