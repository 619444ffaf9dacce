// Timer: an entity (TAG_TIMER) that waits a number of milliseconds of game time
// and then runs an action. It leaves the pool and is freed before the action
// runs, so the action may clear the whole pool.
#pragma once

#include "core/types.h"

constexpr EntityTag TAG_TIMER = 3;

#include "core/types.h"

struct Timer {
    float remaining;  // ms left
    Action action;    // may be none
};

void timer_add(Action action, float ms);
void timer_update(void* timer);
void timer_free(void* timer);
