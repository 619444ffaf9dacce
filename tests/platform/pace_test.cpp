// The present's pacing on the virtual clock: where the swap does not wait for
// the display, each present waits for its deadline; a wait that oversleeps
// moves the deadlines on instead of bringing the next present close, and a
// swap that waits, or a slow frame, is never held back.
#include "core/clock.h"
#include "core/game.h"
#include "core/platform.h"
#include "core/virtual_clock.h"
#include "platform/host.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The wait of the frame being presented sleeps this much past its deadline.
uint64_t oversleep_us = 0;
int waits = 0;
void oversleeping_wait(uint64_t us)
{
    waits++;
    virtual_clock_advance_ns((us + oversleep_us) * 1000);
    oversleep_us = 0;
}

struct PaceCase {
    const char* name;
    double work_ms;                     // from one present to the next swap's return
    std::map<int, double> work_at;      // frames that take another time
    std::map<int, double> overslept_at;  // frames whose wait sleeps this long past its deadline
    double usual_ms;                    // the interval between presents
    std::map<int, double> interval_at;  // frames whose interval is another
    bool waits;                         // the pacing waits at all
};

TEST(Pacing, PresentsKeepToTheirDeadlinesAndNeverComeCloserThanHalfAPeriod)
{
    frame_ms = frame_ms_for_rate(60);
    const double P = (double)(uint64_t)(frame_ms * 1000.0) / 1000.0;  // the period as the pacing counts it
    const PaceCase cases[] = {
        {"no vertical sync, light frames", 2, {}, {}, P, {}, true},
        {"frames just under three quarters of a period", 12, {}, {}, P, {}, true},
        {"the swap waits for the display", P, {}, {}, P, {}, false},
        {"slow frames", 20, {}, {}, 20, {}, false},
        {"one long stall: no burst of presents after it", 2, {{5, 100}}, {}, P, {{5, 100}}, true},
        {"a short oversleep is taken back from the next wait", 2, {}, {{5, 3}}, P, {{5, P + 3}, {6, P - 3}}, true},
        {"a long oversleep moves the deadlines on", 2, {}, {{5, 10}}, P, {{5, P + 10}}, true},
        {"oversleeps one after another", 2, {}, {{4, 9}, {5, 12}, {6, 4}}, P, {{4, P + 9}, {5, P + 12}, {6, P + 4}, {7, P - 4}}, true},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        virtual_clock_install();
        PlatformServices services = platform();
        services.precise_wait_us = oversleeping_wait;
        platform_install(services);
        host_pace_reset();
        waits = 0;
        std::vector<uint64_t> presents;
        for (int frame = 0; frame < 12; frame++) {
            auto work = c.work_at.find(frame);
            virtual_clock_advance_ms(work != c.work_at.end() ? work->second : c.work_ms);
            auto over = c.overslept_at.find(frame);
            oversleep_us = over != c.overslept_at.end() ? (uint64_t)(over->second * 1000) : 0;
            host_pace_present();
            presents.push_back(clock_us());
        }
        virtual_clock_uninstall();
        for (int frame = 1; frame < 12; frame++) {
            double interval = (double)(presents[frame] - presents[frame - 1]) / 1000.0;
            auto want = c.interval_at.find(frame);
            EXPECT_NEAR(interval, want != c.interval_at.end() ? want->second : c.usual_ms, 0.002) << "frame " << frame;
            EXPECT_GE(interval, P / 2) << "frame " << frame << ": two presents close together";
        }
        EXPECT_EQ(waits > 0, c.waits);
    }
}

}  // namespace
