// The game lifetime, the timed update pass and the host loop, on the virtual
// clock.
#include "core/clock.h"
#include "core/game.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/virtual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks when the game updates, skips, restarts and quits, with time moving only when a test or
// the scripted present advances the virtual clock. The Lifetime tests call start, update and stop
// directly and read this counter to see whether an update pass ran. The hook tests record the
// calls made through the hook table, and the time step tests set the frame period by hand. The
// host loop tests run host_run with a scripted event pump and present, which share the global
// script.
int updates;
void count_update(void*) { updates++; }

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        virtual_clock_install();
        // This value outlives a game, so without the reset the first update of a test would be
        // measured against the time left by the previous one.
        last_update_ms = 0.0;  // as at program start
        frame_ms = frame_ms_for_rate(60);
        updates = 0;
        game_start();
        // The object lives in static storage and is added without a destroy callback, so stopping
        // the game has nothing to free.
        static int object;
        entity_add(&object, TAG_TIMER, count_update, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        game_stop();
        virtual_clock_uninstall();
    }
    static void period(double periods = 1.0) { virtual_clock_advance_ms(frame_ms * periods); }
};

TEST_F(Lifetime, TheFirstUpdateAfterProgramStartIsSkipped)
{
    game_update();
    EXPECT_EQ(updates, 0);
    period();
    game_update();
    EXPECT_EQ(updates, 1);
}

TEST_F(Lifetime, AStallOfTenPeriodsStillUpdatesAndALongerOneSkips)
{
    game_update();
    // Ten periods are the inclusive limit: at 60 Hz about 166.67 ms still updates, and 0.01 ms
    // more does not.
    period(10.0);
    game_update();
    EXPECT_EQ(updates, 1) << "exactly ten periods";
    virtual_clock_advance_ms(frame_ms * 10.0 + 0.01);
    game_update();
    EXPECT_EQ(updates, 1) << "a little over ten";
    // A skipped call still moves the reference time. Otherwise this one would see more than eleven
    // periods and skip as well.
    period();
    game_update();
    EXPECT_EQ(updates, 2);
}

TEST_F(Lifetime, AReleaseInASkippedFrameReachesTheNextUpdate)
{
    input_key_up('D');
    // Only a pass that runs clears the releases, so a key let go during a skipped frame is not
    // lost.
    game_update();  // skipped: the first after start
    EXPECT_TRUE(key_released('D'));
    period();
    game_update();
    EXPECT_FALSE(key_released('D'));
}

TEST_F(Lifetime, StartAndStopAreIdempotent)
{
    EntityPool* pool = entity_pool;
    game_start();
    EXPECT_EQ(entity_pool, pool);
    game_stop();
    EXPECT_EQ(entity_pool, nullptr);
    EXPECT_FALSE(game_running);
    game_stop();
    game_draw();
    game_start();  // for TearDown
}

// The lifetime calls above core only through the table the entry hands in, in
// the order the renderer and the content rely on: the view is sized before the
// renderer starts, the display cleared before the first scene loads, and the
// content unloaded before the renderer goes.
std::vector<std::string> hook_calls;

TEST(LifetimeHooks, StartDrawAndStopCallTheTableInOrder)
{
    // The table is shared by the whole program, so it is saved here and put back before the check.
    const LifetimeHooks saved = game_hooks();
    game_set_hooks({[] { hook_calls.push_back("load"); }, [] { hook_calls.push_back("unload"); },
                    [] { hook_calls.push_back("view"); }, [] { hook_calls.push_back("init"); },
                    [] { hook_calls.push_back("clear"); }, [] { hook_calls.push_back("shutdown"); }});
    hook_calls.clear();
    game_start();
    game_draw();
    game_stop();
    game_set_hooks(saved);
    // The first four calls come from the start, the second "clear" from the draw and the last two
    // from the stop.
    EXPECT_EQ(hook_calls, (std::vector<std::string>{"view", "init", "clear", "load", "clear", "unload",
                                                     "shutdown"}));
}

TEST(LifetimeHooks, EntriesLeftOutDoNothing)
{
    const LifetimeHooks saved = game_hooks();
    game_set_hooks({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    game_start();
    EXPECT_TRUE(game_running);
    game_draw();
    game_stop();
    EXPECT_FALSE(game_running);
    game_set_hooks(saved);
}

TEST(TimeStep, EveryTimedEntityAdvancesByOneDisplayPeriod)
{
    for (int hertz : {30, 60, 75, 144, 240}) {
        frame_ms = frame_ms_for_rate(hertz);
        // Nothing here derives the scale from the period, so both must be set together.
        frame_scale = frame_ms / BASE_FRAME_MS;
        EXPECT_NEAR(frame_step_ms(), 1000.0 / hertz, 1e-4) << hertz << " Hz";
    }
    frame_ms = frame_ms_for_rate(60);
    frame_scale = frame_ms / BASE_FRAME_MS;
    double sum = 0;
    for (int i = 0; i < 60; i++) sum += frame_step_ms();
    EXPECT_NEAR(sum, 999.99996, 1e-4) << "60 steps at 60 Hz: single-precision periods";
    // The tolerance above also admits sums slightly over 1000; this check rules them out.
    EXPECT_LT(sum, 1000.0);
}

TEST(TimeStep, RefreshRatesTheDisplayCannotMeanCountAsSixtyHertz)
{
    const double sixty = (double)(1000.0f / 60.0f);
    // Rates from 24 to 500 are taken as they are, both ends included; 23 and 501 already fall back
    // to 60. The periods are computed in single precision and then widened, which allows an exact
    // comparison.
    struct Case {
        int hertz;
        double ms;
    } cases[] = {{0, sixty}, {1, sixty}, {23, sixty}, {501, sixty}, {24, (double)(1000.0f / 24.0f)},
                 {500, 2.0}, {144, (double)(1000.0f / 144.0f)}};
    for (const Case& c : cases) EXPECT_EQ(frame_ms_for_rate(c.hertz), c.ms) << c.hertz;
}

// The host loop, driven by a script of key releases by frame.
struct Script {
    int frame = 0;
    std::vector<std::pair<int, std::vector<uint8_t>>> releases;
    int lifetimes = 0;
    int presents = 0;
} script;

void scripted_pump()
{
    // The marker added below keeps the pool from being empty, so a lifetime is counted once, at
    // its first pump.
    if (entity_total() == 0) {  // a fresh lifetime's pool
        script.lifetimes++;
        static int marker;
        entity_add(&marker, TAG_TIMER, nullptr, nullptr, nullptr, nullptr);
    }
    for (auto& [frame, keys] : script.releases)
        if (frame == script.frame)
            for (uint8_t key : keys) input_key_up(key);
    script.frame++;
}

void scripted_present()
{
    script.presents++;
    // Time has to move between frames, or no update pass would become due.
    virtual_clock_advance_ms(frame_ms);
}

void run_script()
{
    // Starting from the installed table keeps its other services, such as a key mapping set by the
    // test.
    PlatformServices services = platform();
    services.pump_events = scripted_pump;
    services.present = scripted_present;
    platform_install(services);
    host_run();
}

TEST(HostLoop, RRestartsTheLifetimeAndEscapeQuits)
{
    virtual_clock_install();
    script = Script{};
    script.releases = {{3, {'R'}}, {6, {27}}};
    run_script();
    EXPECT_EQ(script.lifetimes, 2);
    // The pump counts from frame 0, so Escape in frame 6 comes in the seventh frame.
    EXPECT_EQ(script.presents, 7) << "the frame that quits is still presented";
    EXPECT_FALSE(game_running);
    virtual_clock_uninstall();
}

TEST(HostLoop, EscapeAndRInOneFrameOnlyQuit)
{
    virtual_clock_install();
    script = Script{};
    script.releases = {{2, {'R', 27}}};
    run_script();
    EXPECT_EQ(script.lifetimes, 1);
    EXPECT_FALSE(restart_requested);
    virtual_clock_uninstall();
}

TEST(HostLoop, TheRestartKeyIsTheOneThatTypesR)
{
    virtual_clock_install();
    PlatformServices services = platform();
    services.key_for_char = [](char c) -> uint8_t { return c == 'r' ? 'P' : 255; };  // a layout with r on P
    platform_install(services);
    script = Script{};
    // R in frame 1 must do nothing and P in frame 2 must restart. If both restarted there would be
    // three lifetimes instead of two.
    script.releases = {{1, {'R'}}, {2, {'P'}}, {4, {27}}};
    run_script();
    EXPECT_EQ(script.lifetimes, 2);
    platform_install(platform_defaults());
}

}  // namespace
