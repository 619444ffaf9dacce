// The clock over the host's counter, and the keyboard state.
#include "core/clock.h"

#include "core/platform.h"

#include <cstring>
#include <string>

uint64_t clock_us()
{
    const PlatformServices& host = platform();
    double us = (double)host.counter() * 1000000.0 / (double)host.counter_frequency();
    return (uint64_t)us;
}

double clock_ms()
{
    return (double)clock_us() / 1000.0;
}

double clock_precise_ms()
{
    const PlatformServices& host = platform();
    uint64_t count = host.counter(), frequency = host.counter_frequency();
    // Whole seconds apart from the rest, so a counter of many days keeps its
    // fraction.
    return (double)(count / frequency) * 1000.0 + (double)(count % frequency) * 1000.0 / (double)frequency;
}

double clock_game_step_ms(double elapsed_ms)
{
    // The frame before this one; none at program start, so the first update,
    // measured from nothing, is a stall.
    static double previous_ms = 0.0;
    bool stall = elapsed_ms > CLOCK_STALL_MS && elapsed_ms > CLOCK_STALL_RATIO * previous_ms;
    previous_ms = elapsed_ms;
    if (stall) return CLOCK_STEP_SKIP;
    if (elapsed_ms > CLOCK_STEP_MAX_MS) return CLOCK_STEP_MAX_MS;
    return elapsed_ms > 0.0 ? elapsed_ms : 0.0;
}

void sleep_us(uint64_t us)
{
    platform().sleep_us(us);
}

void wait_us(uint64_t us)
{
    if (platform().precise_wait_us) {
        platform().precise_wait_us(us);
        return;
    }
    uint64_t start = clock_us();
    sleep_us((uint64_t)((double)us * 0.9));
    while (clock_us() - start < us) {
    }
}

void wait_until_us(uint64_t deadline_us)
{
    uint64_t now = clock_us();
    if (now >= deadline_us) return;
    const PlatformServices& host = platform();
    if (host.precise_wait_us) {
        host.precise_wait_us(deadline_us - now);
        return;
    }
    if (deadline_us - now > WAIT_SPIN_US) {
        uint64_t wake = deadline_us - WAIT_SPIN_US;
        if (host.sleep_until_us) {
            host.sleep_until_us(wake);
        } else {
            sleep_us(wake - now);
        }
    }
    // The timer's lateness is what is left; a sleep that overslept spins not at all.
    while (clock_us() < deadline_us) {
    }
}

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
}

const std::string& input_typed() { return typed; }

void input_pointer_press(int32_t x, int32_t y)
{
    pointer_pressed = true;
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
}

void input_end_update()
{
    memset(keys_released, 0, sizeof keys_released);
    typed.clear();
    pointer_pressed = false;
}

struct KeyBinding {
    uint8_t code;
    KeyHandler handler;
};

static KeyBinding key_handlers[255];

void key_bind(uint8_t code, KeyHandler handler)
{
    for (KeyBinding& entry : key_handlers) {
        if (entry.code == code) return;
        if (entry.code == 0) {
            entry.code = code;
            entry.handler = handler;
            return;
        }
    }
}
