// The clock over the host's counter.
#include "core/clock.h"
#include "core/platform.h"
#include "core/virtual_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Clock, ReadsTheCounterInWholeMicroseconds)
{
    virtual_clock_install(5'000'000'999);  // 5 000 000.999 us
    EXPECT_EQ(clock_us(), 5'000'000u);
    EXPECT_DOUBLE_EQ(clock_ms(), 5000.0);
    // The 999 ns cut from the first reading still count: 5 000 000 999 + 1 500 is 5 000 002 499
    // ns, so the reading rises by two microseconds, not one.
    virtual_clock_advance_ns(1'500);
    EXPECT_EQ(clock_us(), 5'000'002u);
    EXPECT_DOUBLE_EQ(clock_ms(), 5000.002);
    virtual_clock_uninstall();
}

TEST(Clock, WaitingOnTheVirtualClockMovesItByExactlyTheWait)
{
    virtual_clock_install(1'000'000'000);
    wait_us(16'667);
    EXPECT_EQ(virtual_clock_now_ns(), 1'000'000'000u + 16'667'000u);
    virtual_clock_uninstall();
}

TEST(Clock, RealReadingsNeverDecrease)
{
    uint64_t previous = clock_us();
    for (int i = 0; i < 10000; i++) {
        // Equal readings pass, as two calls can fall within the same microsecond.
        uint64_t now = clock_us();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

// A counter that a sleep advances by less than asked, so wait_us has to spin,
// and that moves one microsecond per reading while spinning.
uint64_t lazy_now_us;
int lazy_reads;
uint64_t lazy_counter()
{
    lazy_reads++;
    return lazy_now_us++;
}
uint64_t lazy_frequency() { return 1000000; }
uint64_t last_sleep_us;
void lazy_sleep(uint64_t us)
{
    last_sleep_us = us;
    lazy_now_us += us / 2;
}

TEST(Clock, WaitNeverReturnsEarlyWhateverTheSleepTook)
{
    // A copy of the current table, so the services not replaced below stay as they are.
    PlatformServices services = platform();
    services.counter = lazy_counter;
    services.counter_frequency = lazy_frequency;
    services.sleep_us = lazy_sleep;
    platform_install(services);

    for (uint64_t us : {0ull, 1ull, 1000ull, 16667ull}) {
        lazy_now_us = 1'000'000;
        lazy_reads = 0;
        uint64_t start = lazy_now_us;
        wait_us(us);
        // The expected sleep is nine tenths of the wait, rounded down. For 16667 that is 15000,
        // which moves this counter only 7500, so over 9000 readings must make up the rest.
        EXPECT_EQ(last_sleep_us, (uint64_t)((double)us * 0.9)) << us;
        EXPECT_GE(lazy_now_us - start, us) << us;
        if (us == 0) {
            EXPECT_EQ(lazy_reads, 2) << "wait_us(0) reads the start and returns";
        }
    }
    // The installed table outlives the test, so the fake counter and sleep must go before a later
    // test measures real time.
    platform_install(platform_defaults());
}

TEST(Clock, RealWaitLastsAtLeastItsInterval)
{
    uint64_t start = clock_us();
    wait_us(3000);
    EXPECT_GE(clock_us() - start, 3000u);
}

}  // namespace
