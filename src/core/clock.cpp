// The clock over the host's counter.
#include "core/clock.h"

#include "core/platform.h"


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

double clock_precise_ms() { return clock_ms_of_count(platform().counter()); }

double clock_ms_of_count(uint64_t count)
{
    uint64_t frequency = platform().counter_frequency();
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
