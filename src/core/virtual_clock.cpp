// The hand-driven clock.
#include "core/virtual_clock.h"

#include "core/platform.h"

#include <cmath>

// Stands in for the host's counter and waits with functions over one number, now_ns, which moves
// on only through waits and the advance calls. Installing and uninstalling copy the services in
// force and change just four entries, so other replaced services survive both.
static uint64_t now_ns = 0;

static uint64_t virtual_counter() { return now_ns; }
static uint64_t virtual_frequency() { return VIRTUAL_CLOCK_HZ; }
// Microseconds to nanoseconds: a wait of 5 adds 5000.
static void virtual_sleep(uint64_t us) { now_ns += us * 1000; }

void virtual_clock_fill(PlatformServices& services)
{
    services.counter = virtual_counter;
    services.counter_frequency = virtual_frequency;
    services.sleep_us = virtual_sleep;
    services.precise_wait_us = virtual_sleep;  // nothing else would move it on
}

void virtual_clock_install(uint64_t start_ns)
{
    now_ns = start_ns;
    PlatformServices services = platform();
    virtual_clock_fill(services);
    platform_install(services);
}

void virtual_clock_uninstall()
{
    PlatformServices services = platform();
    const PlatformServices& real = platform_defaults();
    services.counter = real.counter;
    services.counter_frequency = real.counter_frequency;
    services.sleep_us = real.sleep_us;
    services.precise_wait_us = real.precise_wait_us;
    platform_install(services);
}

void virtual_clock_advance_ns(uint64_t ns) { now_ns += ns; }

// Rounded to the nearest nanosecond, since the product may fall just short of a whole number:
// 16.67 ms adds 16,670,000.
void virtual_clock_advance_ms(double ms) { now_ns += (uint64_t)llround(ms * 1e6); }

uint64_t virtual_clock_now_ns() { return now_ns; }
