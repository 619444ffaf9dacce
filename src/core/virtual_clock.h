// A clock that moves only when told: installs itself as the host's counter so
// tests and the headless host drive game time by hand, deterministically.
// Sleeping or waiting on it advances it by exactly the time asked.
#pragma once

#include <cstdint>

constexpr uint64_t VIRTUAL_CLOCK_HZ = 1000000000;  // nanosecond counts

// Installs the virtual counter, set to start_ns. Real machines' counters start
// at boot, so a large start keeps the first update after program start skipped.
void virtual_clock_install(uint64_t start_ns = 3600ull * VIRTUAL_CLOCK_HZ);
// Sets the virtual clock's counter, frequency and waits in a host's record,
// as install does in the one in force.
struct PlatformServices;
void virtual_clock_fill(PlatformServices& services);
// Puts back the portable real-time services.
void virtual_clock_uninstall();
void virtual_clock_advance_ns(uint64_t ns);
void virtual_clock_advance_ms(double ms);
uint64_t virtual_clock_now_ns();
