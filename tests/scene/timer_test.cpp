/*
 * Runs timers on the virtual clock and notes on which update an action comes, both for timers left
 * to run out and for an action that clears the pool.
 */
#include "scene/timer.h"

#include "scene/engine_frames.h"

#include <gtest/gtest.h>

namespace {

int actions_run = 0;
int action_ran_on = 0;
int updates_done = 0;

void count_action()
{
    actions_run++;
    // updates_done rises only after update() returns, so the update now running is one more.
    action_ran_on = updates_done + 1;
}

void clear_everything()
{
    count_action();
    entity_destroy_all();
}

class Timers : public EngineFrames {
protected:
    void SetUp() override
    {
        EngineFrames::SetUp();
        actions_run = action_ran_on = updates_done = 0;
    }
    void run(int updates)
    {
        for (int i = 0; i < updates; i++) {
            update();
            updates_done++;
        }
    }
};

struct TimerCase {
    float ms;
    int fires_on;  // update at 60 Hz
};

TEST_F(Timers, FiresOnTheUpdateAfterTheTimeRunsOut)
{
    // At 60 Hz an update takes 16.67 ms, and a timer fires on the update that finds it below zero:
    // 16 is below after one update and fires on the second, 17 after two and fires on the third,
    // while -1 fires at once.
    const TimerCase cases[] = {{1500, 92}, {0, 2}, {-1, 1}, {16, 2}, {17, 3}};
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms");
        start(60);
        actions_run = action_ran_on = updates_done = 0;
        timer_add(count_action, c.ms);
        // Five updates more than needed would show a timer that fires twice.
        run(c.fires_on + 5);
        EXPECT_EQ(actions_run, 1);
        EXPECT_EQ(action_ran_on, c.fires_on);
        EXPECT_EQ(entity_count(TAG_TIMER), 0u);
    }
}

TEST_F(Timers, ActionMayClearThePoolAndNoneIsFine)
{
    timer_add(nullptr, -1);
    timer_add(clear_everything, -1);
    timer_add(count_action, -1);  // destroyed by the one before: never runs
    run(3);
    EXPECT_EQ(actions_run, 1);
    EXPECT_EQ(entity_total(), 0u);
}

}  // namespace
