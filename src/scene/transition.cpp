// The curtain transition.
#include "scene/transition.h"

#include "core/engine.h"
#include "core/pool.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

static constexpr float PI_F = 3.14159265358979f;

void transition_add(Action action, bool opening)
{
    Transition* transition = (Transition*)calloc(1, sizeof(Transition));
    transition->opening = opening;
    transition->hold = TRANSITION_HOLD_MS;
    transition->action = action;
    entity_add(transition, TAG_TRANSITION, transition_update, transition_draw, transition_free);
}

void transition_update(void* object)
{
    Transition* transition = (Transition*)object;
    if (1.0f > transition->progress) {
        transition->elapsed = (float)((double)transition->elapsed + frame_step_ms());
        transition->progress = transition->elapsed / TRANSITION_MOVE_MS;
        if (transition->progress >= 1.0f) transition->progress = 1.0f;
        // The update that reaches 1 does not count down the hold.
        return;
    }
    transition->hold = (float)((double)transition->hold - frame_step_ms());
    if (transition->hold > 0) return;
    Action action = transition->action;
    transition_free(transition);
    if (action) action();
}

void transition_draw(void* object)
{
    const Transition* transition = (const Transition*)object;
    float f = transition->opening ? 1.0f - ease_in(transition->progress) : ease_out(transition->progress);
    float half_width = f * renderer.view_half.x;
    // n passes cover world columns -n .. n - 1: a band centred on the screen's
    // middle line that, full, reaches both edges of an even-width view.
    int32_t passes = 0;
    while ((float)passes < half_width) passes++;
    if (passes > 0) draw_black_columns(-passes, passes - 1);
}

void transition_free(void* transition) { entity_free(transition); }

float ease_in(float t)
{
    float angle = (t - 1.0f) * PI_F;
    return (float)(1.0 + std::sin((double)angle / 2.0));
}

float ease_out(float t)
{
    float angle = PI_F * t;
    return (float)std::sin((double)angle / 2.0);
}
