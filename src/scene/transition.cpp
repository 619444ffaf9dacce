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
        // Calm motion: a quick fade in place of the wipe.
        float move_ms = engine.settings.calm_motion ? TRANSITION_CALM_MS : TRANSITION_MOVE_MS;
        transition->progress = transition->elapsed / move_ms;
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

// The fade: black over the whole view in an ordered dither, one more of each
// 4 x 4 pixels covered at each sixteenth of the way.
static void draw_fade(float cover)
{
    static const uint8_t BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    int level = (int)(cover * 16.0f + 0.5f);
    if (level <= 0) return;
    int32_t half_w = (int32_t)renderer.view_half.x, half_h = (int32_t)renderer.view_half.y;
    for (int32_t y = -half_h; y <= half_h; y++)
        for (int32_t x = -half_w; x < half_w; x++)
            if (BAYER[y & 3][x & 3] < level) screen_plot(Vec3{(float)x, (float)y, 1.0f}, 0xFF000000u);
}

void transition_draw(void* object)
{
    const Transition* transition = (const Transition*)object;
    if (engine.settings.calm_motion) {
        draw_fade(transition->opening ? 1.0f - transition->progress : transition->progress);
        return;
    }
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
