// The clock: the time the frame driver reads from the machine, and the waits.
// It reads the host's counter (platform.h), so a test or the headless host can
// drive time by hand.
#pragma once

#include <cstdint>
#include <string>

uint64_t clock_us();
// clock_us in milliseconds: whole microseconds divided by 1000.
double clock_ms();
// The counter in milliseconds, not rounded to whole microseconds: for measuring
// the time between frames, where a microsecond lost per frame would add up.
double clock_precise_ms();
// clock_precise_ms for a count the host's counter gave earlier.
double clock_ms_of_count(uint64_t count);
// Game time for one update pass, from the time measured since the previous
// one: that time itself up to CLOCK_STEP_MAX_MS, so a machine that manages ten
// frames a second still plays at real speed; a longer frame advances by
// CLOCK_STEP_MAX_MS alone, so a slower one plays slowly but goes on. A stall (a
// window dragged, a laptop suspended) is no frame of the game's: a gap of more
// than CLOCK_STALL_MS that is also several times the frame before it gives
// CLOCK_STEP_SKIP, the pass is not run and nothing is played catch-up; a
// machine whose every frame takes over a second is slow, not stalled, and goes
// on. A negative time (a counter that stepped back) advances nothing.
constexpr double CLOCK_STEP_MAX_MS = 100.0;
constexpr double CLOCK_STALL_MS = 1000.0;
constexpr double CLOCK_STALL_RATIO = 4.0;
constexpr double CLOCK_STEP_SKIP = -1.0;
double clock_game_step_ms(double elapsed_ms);
// Sleep for 90 % of us, then spin until us have passed since the call.
void wait_us(uint64_t us);
// Waits until clock_us() reaches the deadline: sleeps to just short of it on
// the host's deadline timer, then spins for at most WAIT_SPIN_US. On a clock
// that cannot be spun on (precise_wait_us), waits exactly.
constexpr uint64_t WAIT_SPIN_US = 200;
void wait_until_us(uint64_t deadline_us);
void sleep_us(uint64_t us);
