// Timers.
#include "scene/timer.h"

#include "core/engine.h"
#include "core/pool.h"

#include <cstdlib>

void timer_add(Action action, float ms)
{
    Timer* timer = (Timer*)calloc(1, sizeof(Timer));
    timer->remaining = ms;
    timer->action = action;
    entity_add(timer, TAG_TIMER, timer_update, nullptr, timer_free);
}

void timer_update(void* object)
{
    Timer* timer = (Timer*)object;
    // Tested before the step: the action runs on the update after the one that
    // took the time below zero, and a time of exactly 0 needs one more step.
    if (timer->remaining < 0) {
        Action action = timer->action;
        timer_free(timer);
        if (action) action();
        return;
    }
    timer->remaining = (float)((double)timer->remaining - frame_step_ms());
    // Its action runs on the pass after the time goes below zero.
    frame_due_in_ms((double)timer->remaining);
}

void timer_free(void* timer) { entity_free(timer); }
