// The present pacing on the virtual clock: each case is a run of swaps, each
// taking as long as the display (or its absence) made it take, and the times at
// which the presents end, counted from the first swap's start.
#include "platform/host.h"

#include "core/clock.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/virtual_clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// At 60 Hz the period the pacing works to is 16666 us (engine.frame_ms is the
// single-precision 16.666666).
constexpr uint64_t P = 16666;

struct PaceCase {
    const char* name;
    int refresh_hz;
    std::vector<uint64_t> swap_us;  // how long each swap took before the pacing ran
    int oversleep_on = -1;          // the present whose wait oversleeps ...
    uint64_t oversleep_us = 0;      // ... by this much
    std::vector<uint64_t> presents_end_us;
};

const PaceCase CASES[] = {
    {"swaps that wait for the display are not held back", 60, {P, P, P, P}, -1, 0, {P, 2 * P, 3 * P, 4 * P}},
    {"swaps that return at once are held to the period", 60, {0, 0, 0, 0}, -1, 0, {0, P, 2 * P, 3 * P}},
    {"a swap a little late is taken as waited, and the schedule moves with it", 60, {0, 13000, 0},
     -1, 0, {0, 13000, 13000 + P}},
    {"a wait that oversleeps shortens the next one", 60, {0, 0, 0, 0}, 1, 3000, {0, P + 3000, 2 * P, 3 * P}},
    // Past a quarter of a period, the next would come close: the deadlines move.
    {"a wait that oversleeps long moves the deadlines on", 60, {0, 0, 0, 0}, 1, 10000,
     {0, P + 10000, 2 * P + 10000, 3 * P + 10000}},
    {"frames just under three quarters of a period are held to it", 60, {0, 12000, 12000, 12000}, -1, 0,
     {0, P, 2 * P, 3 * P}},
    {"a stall longer than a period starts the schedule again", 60, {0, 40000, 0}, -1, 0, {0, 40000, 40000 + P}},
    {"a refresh of 0 (unknown) paces at 60 Hz", 0, {0, 0, 0}, -1, 0, {0, P, 2 * P}},
    {"a refresh of 1 (the default) paces at 60 Hz", 1, {0, 0, 0}, -1, 0, {0, P, 2 * P}},
    {"at 144 Hz the period is 6944 us", 144, {0, 0, 0}, -1, 0, {0, 6944, 2 * 6944}},
};

int waits_seen = 0;
int oversleep_on = -1;
uint64_t oversleep_us = 0;

void waiting(uint64_t us)
{
    virtual_clock_advance_ns((us + (waits_seen == oversleep_on ? oversleep_us : 0)) * 1000);
}

class Pacing : public ::testing::TestWithParam<PaceCase> {
protected:
    void SetUp() override
    {
        saved = platform();
        saved_frame_ms = engine.frame_ms;
        virtual_clock_install();
        PlatformServices services = platform();
        services.precise_wait_us = waiting;
        platform_install(services);
        host_pace_reset();
    }
    void TearDown() override
    {
        platform_install(saved);
        engine.frame_ms = saved_frame_ms;
        host_pace_reset();
    }
    PlatformServices saved;
    double saved_frame_ms = 0;
};

TEST_P(Pacing, PresentsEndOnTheDisplaysSchedule)
{
    const PaceCase& c = GetParam();
    engine.frame_ms = frame_ms_for_rate(c.refresh_hz);
    oversleep_on = c.oversleep_on;
    oversleep_us = c.oversleep_us;
    const uint64_t start = clock_us();
    std::vector<uint64_t> ends;
    for (size_t i = 0; i < c.swap_us.size(); i++) {
        waits_seen = (int)i;
        virtual_clock_advance_ns(c.swap_us[i] * 1000);
        host_pace_present();
        ends.push_back(clock_us() - start);
    }
    EXPECT_EQ(ends, c.presents_end_us) << c.name;
    for (size_t i = 1; i < ends.size(); i++)
        EXPECT_GE(ends[i] - ends[i - 1], (uint64_t)(engine.frame_ms * 1000.0) / 2) << c.name << ": two presents close together";
}

INSTANTIATE_TEST_SUITE_P(Host, Pacing, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; p++)
        if (isalnum((unsigned char)*p)) name += *p;
    return name;
});

}  // namespace
