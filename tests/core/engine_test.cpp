// The game lifetime, the timed update pass and the host loop, on the virtual
// clock.
#include "core/clock.h"
#include "core/input.h"
#include "core/engine.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/virtual_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Kinds of entity, as a layer above would name them.
constexpr EntityTag TAG_TIMED = 3, TAG_DRAWN = 246;

int updates;
void count_update(void*) { updates++; }

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        virtual_clock_install();
        engine.last_update_ms = 0.0;  // as at program start
        engine.frame_ms = frame_ms_for_rate(60);
        updates = 0;
        game_start();
        static int object;
        entity_add(&object, TAG_TIMED, count_update, nullptr, nullptr);
    }
    void TearDown() override
    {
        game_stop();
        virtual_clock_uninstall();
    }
    static void period(double periods = 1.0) { virtual_clock_advance_ms(engine.frame_ms * periods); }
};

TEST_F(Lifetime, TheFirstUpdateAfterProgramStartIsSkipped)
{
    game_update();
    EXPECT_EQ(updates, 0);
    period();
    game_update();
    EXPECT_EQ(updates, 1);
}

double last_step_ms;
void keep_step(void*) { last_step_ms = frame_step_ms(); }

// A long frame advances game time by a bounded step instead of being dropped;
// only a stall of over a second (after ordinary frames) is skipped, and the
// frame after it counts from the stall's end, not from before it.
TEST_F(Lifetime, ALongFrameAdvancesABoundedStepAndOnlyAStallIsSkipped)
{
    static int object;
    entity_add(&object, TAG_TIMED, keep_step, nullptr, nullptr);
    game_update();  // the first after start
    struct Case {
        double elapsed_ms;
        int updates;     // the update passes it runs
        double step_ms;  // their step
    } cases[] = {
        {engine.frame_ms, 1, engine.frame_ms},
        {99.0, 1, 99.0},
        {100.0, 1, 100.0},
        {100.5, 1, 100.0},
        {500.0, 1, 100.0},
        {1000.0, 1, 100.0},
        {1000.01, 0, 0.0},
        {3600e3, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed_ms);
        int before = updates;
        last_step_ms = 0.0;
        virtual_clock_advance_ms(c.elapsed_ms);
        game_update();
        EXPECT_EQ(updates - before, c.updates);
        EXPECT_NEAR(last_step_ms, c.step_ms, 1e-6);
        period();
        game_update();
        EXPECT_NEAR(last_step_ms, engine.frame_ms, 1e-6) << "the next frame is an ordinary one";
    }
}

TEST_F(Lifetime, AReleaseInASkippedFrameReachesTheNextUpdate)
{
    input_key_up('D');
    game_update();  // skipped: the first after start
    EXPECT_TRUE(key_released('D'));
    period();
    game_update();
    EXPECT_FALSE(key_released('D'));
}

TEST_F(Lifetime, StartAndStopAreIdempotent)
{
    EntityPool* pool = engine.pool;
    game_start();
    EXPECT_EQ(engine.pool, pool);
    game_stop();
    EXPECT_EQ(engine.pool, nullptr);
    EXPECT_FALSE(engine.running);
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
    const LifetimeHooks saved = game_hooks();
    game_set_hooks({[] { hook_calls.push_back("load"); }, [] { hook_calls.push_back("unload"); },
                    [] { hook_calls.push_back("view"); }, [] { hook_calls.push_back("init"); },
                    [] { hook_calls.push_back("clear"); }, [] { hook_calls.push_back("shutdown"); }, nullptr,
                    nullptr});
    hook_calls.clear();
    game_start();
    game_draw();
    game_stop();
    game_set_hooks(saved);
    EXPECT_EQ(hook_calls, (std::vector<std::string>{"view", "init", "clear", "load", "clear", "unload",
                                                     "shutdown"}));
}

TEST(LifetimeHooks, EntriesLeftOutDoNothing)
{
    const LifetimeHooks saved = game_hooks();
    game_set_hooks({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    game_start();
    EXPECT_TRUE(engine.running);
    game_draw();
    EXPECT_TRUE(game_frame_changed()) << "without the hook every frame is new";
    game_stop();
    EXPECT_FALSE(engine.running);
    game_set_hooks(saved);
}

// A frame the table says shows nothing new clears nothing, and the present
// step hears so; the entities still draw their next picture.
bool picture_new = true;
int drawn = 0;

TEST(LifetimeHooks, AFrameShowingNothingNewLeavesTheDisplayAlone)
{
    const LifetimeHooks saved = game_hooks();
    game_set_hooks({nullptr, nullptr, nullptr, nullptr, [] { hook_calls.push_back("clear"); }, nullptr,
                    [] { return picture_new; }, nullptr});
    game_start();
    // Passes that say nothing of when they change: every one draws.
    engine.always_draw = true;
    entity_add(&drawn, TAG_DRAWN, nullptr, [](void* n) { (*(int*)n)++; }, nullptr);
    pool_update(engine.pool);
    hook_calls.clear();
    drawn = 0;
    for (bool next : {true, false, false, true}) {
        picture_new = next;
        game_draw();
        EXPECT_EQ(game_frame_changed(), next);
    }
    EXPECT_EQ(hook_calls, (std::vector<std::string>{"clear", "clear"}));
    EXPECT_EQ(drawn, 4) << "every pass draws the picture to come";
    engine.always_draw = false;
    game_stop();
    game_set_hooks(saved);
}

// A thing that changes its picture every 100 ms of game time and says so, and
// one that says nothing of when it changes.
struct Blinker {
    double ms = 0;
    int blinks = 0, updates = 0, draws = 0;
};
void blinker_update(void* object)
{
    Blinker* b = (Blinker*)object;
    b->updates++;
    b->ms += frame_step_ms();
    if (b->ms >= 100.0) {
        b->ms -= 100.0;
        b->blinks++;
        frame_due_in_ms(0);
        return;
    }
    frame_due_in_ms(100.0 - b->ms);
}
void blinker_draw(void* object) { ((Blinker*)object)->draws++; }

class Resting : public ::testing::Test {
protected:
    void SetUp() override
    {
        virtual_clock_install();
        engine.last_update_ms = 0.0;
        engine.frame_ms = frame_ms_for_rate(60);
        game_start();
        entity_add(&blinker, TAG_TIMED, blinker_update, blinker_draw, nullptr);
        frame();  // the first after start is skipped
        frame();  // the blinker's first pass, and the draw that shows it
        frame();
    }
    void TearDown() override
    {
        game_stop();
        virtual_clock_uninstall();
        input_reset();
    }
    void frame()
    {
        virtual_clock_advance_ms(engine.frame_ms);
        game_frame();
    }
    Blinker blinker;
};

// Drawn only when the picture changes, and once more to show it (the display
// shows what the pass before drew): twice a blink, however many frames.
TEST_F(Resting, AStillPassDrawsNothing)
{
    int draws = blinker.draws;
    while (blinker.blinks < 10) frame();
    frame();
    EXPECT_EQ(blinker.draws - draws, 2 * 10);
    // Input, or a key held, draws at once whatever the entities say.
    draws = blinker.draws;
    input_key_down(KEY_SPACE);
    frame();
    frame();
    EXPECT_EQ(blinker.draws - draws, 2);
    input_key_up(KEY_SPACE);
    frame();
    EXPECT_EQ(blinker.draws - draws, 3);
    // Always drawing draws every frame.
    engine.always_draw = true;
    draws = blinker.draws;
    for (int i = 0; i < 6; i++) frame();
    EXPECT_EQ(blinker.draws - draws, 6);
    engine.always_draw = false;
}

// A rest to the due time runs the passes the periods in it stood for, so game
// time is the time that passed, and stops at the one that changed the picture.
TEST_F(Resting, ARestRunsThePassesItStoodFor)
{
    while (blinker.blinks == 0) frame();
    frame();  // the blink shown
    ASSERT_TRUE(engine.canvas_shown && frame_still());
    const uint64_t now = clock_us();
    const uint64_t due = game_rest_deadline_us();
    EXPECT_NEAR((double)(due - now) / 1000.0, 100.0 - blinker.ms, 0.01);
    const int updates = blinker.updates;
    const double ms = blinker.ms;
    virtual_clock_advance_ns((due - now) * 1000);
    game_rest_end();
    const int passes = blinker.updates - updates;
    EXPECT_EQ(passes, (int)std::lround((100.0 - ms) / engine.frame_ms) - 1);
    EXPECT_EQ(blinker.blinks, 1) << "the blink is the coming frame's";
    EXPECT_NEAR(blinker.ms - ms, passes * engine.frame_ms, 1e-6);
    frame();
    EXPECT_EQ(blinker.blinks, 2);
    EXPECT_FALSE(frame_still());
    // A rest cut short by input runs the periods it lasted, no more.
    frame();
    const int before = blinker.updates;
    virtual_clock_advance_ms(engine.frame_ms * 3);
    game_rest_end();
    EXPECT_EQ(blinker.updates - before, 2);
    EXPECT_EQ(blinker.blinks, 2);
}

// Something that says nothing of when it changes keeps every frame drawn, and
// with nothing counting at all a rest has no deadline.
TEST_F(Resting, OnlyWhatSaysItIsStillLetsTheGameRest)
{
    static int quiet;
    entity_add(&quiet, TAG_DRAWN, [](void*) {}, nullptr, nullptr);
    frame();
    int draws = blinker.draws;
    for (int i = 0; i < 10; i++) frame();
    EXPECT_EQ(blinker.draws - draws, 10);
    entity_remove(&quiet);
    entity_remove(&blinker);
    static int never;
    entity_add(&never, TAG_DRAWN, [](void*) { frame_due_never(); }, nullptr, nullptr);
    frame();
    frame();
    frame();
    EXPECT_EQ(game_rest_deadline_us(), UINT64_MAX);
}

double game_time_ms;
void add_step(void*) { game_time_ms += frame_step_ms(); }

// Game time against the time that passed, on the virtual clock: frames of a
// whole display period at 30, 60 and 144 Hz, and frames that fall behind
// (a software renderer at 38..47 frames a second on a 60 Hz display).
TEST(TimeStep, GameTimeFollowsTheTimeMeasuredSinceTheLastUpdate)
{
    struct Case {
        int hertz;
        std::vector<double> periods;  // each frame's length, in display periods, repeated
        const char* why;
    } cases[] = {
        {30, {1}, "30 Hz"},
        {60, {1}, "60 Hz"},
        {144, {1}, "144 Hz: no slower than real time"},
        {60, {1.5}, "every present a half period late"},
        {60, {1, 2, 1, 1, 3}, "presents that fall behind now and then"},
        {60, {1.25, 1.6, 1.4}, "40 frames a second"},
        {144, {9.5, 1}, "a long frame under the bound counts whole"},
        {60, {6}, "ten frames a second"},
        {60, {4, 6, 2}, "a software renderer between 10 and 30 frames a second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        virtual_clock_install();
        engine.frame_ms = frame_ms_for_rate(c.hertz);
        game_start();
        static int object;
        entity_add(&object, TAG_TIMED, add_step, nullptr, nullptr);
        game_update();  // the first after start is skipped; time counts from here
        game_time_ms = 0;
        const uint64_t start_ns = virtual_clock_now_ns();
        for (int frame = 0; frame < 600; frame++) {
            virtual_clock_advance_ms(engine.frame_ms * c.periods[frame % c.periods.size()]);
            game_update();
        }
        const double real_ms = (double)(virtual_clock_now_ns() - start_ns) / 1e6;
        EXPECT_NEAR(game_time_ms, real_ms, 1e-6) << c.hertz << " Hz, " << real_ms << " ms passed";
        game_stop();
        virtual_clock_uninstall();
    }
    engine.frame_ms = frame_ms_for_rate(60);
}

// Below ten frames a second the game plays slowly, but it plays: also where
// every frame takes over a second (a software renderer on a 4K display).
TEST(TimeStep, ASlowMachinePlaysABoundedStepAFrame)
{
    for (double frame_length_ms : {500.0, 1500.0}) {
        SCOPED_TRACE(frame_length_ms);
        virtual_clock_install();
        engine.frame_ms = frame_ms_for_rate(60);
        game_start();
        static int object;
        entity_add(&object, TAG_TIMED, add_step, nullptr, nullptr);
        game_update();
        virtual_clock_advance_ms(frame_length_ms);
        game_update();  // the first slow frame may look like a stall
        game_time_ms = 0;
        for (int frame = 0; frame < 20; frame++) {
            virtual_clock_advance_ms(frame_length_ms);
            game_update();
        }
        EXPECT_NEAR(game_time_ms, 20 * CLOCK_STEP_MAX_MS, 1e-6);
        game_stop();
        virtual_clock_uninstall();
    }
}

TEST(TimeStep, TheHeadlessClockGivesTheSameStepsEveryRun)
{
    std::vector<double> runs[2];
    for (std::vector<double>& steps : runs) {
        virtual_clock_install();
        engine.frame_ms = frame_ms_for_rate(60);
        game_start();
        static int object;
        entity_add(&object, TAG_TIMED, [](void*) { game_time_ms = frame_step_ms(); }, nullptr, nullptr);
        game_update();  // skipped, or a step from the run before
        for (int frame = 0; frame < 120; frame++) {
            virtual_clock_advance_ms(engine.frame_ms);
            game_update();
            steps.push_back(game_time_ms);
        }
        game_stop();
        virtual_clock_uninstall();
    }
    EXPECT_EQ(runs[0], runs[1]);
    for (double step : runs[0]) EXPECT_NEAR(step, engine.frame_ms, 1e-6);
}

TEST(TimeStep, RefreshRatesTheDisplayCannotMeanCountAsSixtyHertz)
{
    const double sixty = (double)(1000.0f / 60.0f);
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
    if (entity_total() == 0) {  // a fresh lifetime's pool
        script.lifetimes++;
        static int marker;
        entity_add(&marker, TAG_TIMED, nullptr, nullptr, nullptr);
    }
    for (auto& [frame, keys] : script.releases)
        if (frame == script.frame)
            for (uint8_t key : keys) input_key_up(key);
    script.frame++;
}

void scripted_present()
{
    script.presents++;
    virtual_clock_advance_ms(engine.frame_ms);
}

// The game's own keys as a game would give them: R starts the lifetime again.
void restart_on_r()
{
    if (!key_released(key_of_letter('r'))) return;
    engine.quit_requested = true;
    engine.restart_requested = true;
}

void run_script()
{
    PlatformServices services = platform();
    services.pump_events = scripted_pump;
    services.present = scripted_present;
    platform_install(services);
    const LifetimeHooks saved = game_hooks();
    LifetimeHooks hooks = saved;
    hooks.frame_keys = restart_on_r;
    game_set_hooks(hooks);
    host_run();
    game_set_hooks(saved);
}

TEST(HostLoop, TheGamesKeysCanRestartTheLifetimeAndEscapeQuits)
{
    virtual_clock_install();
    script = Script{};
    script.releases = {{3, {key_of_letter('r')}}, {6, {KEY_ESCAPE}}};
    run_script();
    EXPECT_EQ(script.lifetimes, 2);
    EXPECT_EQ(script.presents, 7) << "the frame that quits is still presented";
    EXPECT_FALSE(engine.running);
    virtual_clock_uninstall();
}

TEST(HostLoop, EscapeWithTheGamesRestartInOneFrameOnlyQuits)
{
    virtual_clock_install();
    script = Script{};
    script.releases = {{2, {key_of_letter('r'), KEY_ESCAPE}}};
    run_script();
    EXPECT_EQ(script.lifetimes, 1);
    EXPECT_FALSE(engine.restart_requested);
    virtual_clock_uninstall();
}

}  // namespace
