// The curtain between scenes.
#include "scene/curtain.h"

#include "core/engine.h"
#include "core/pool.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

static constexpr float PI_F = 3.14159265358979f;

void curtain_add(Action action, bool opening)
{
    Curtain* curtain = (Curtain*)calloc(1, sizeof(Curtain));
    curtain->opening = opening;
    curtain->hold = CURTAIN_HOLD_MS;
    curtain->action = action;
    entity_add(curtain, TAG_CURTAIN, curtain_update, curtain_draw, curtain_free);
}

void curtain_update(void* object)
{
    Curtain* curtain = (Curtain*)object;
    if (1.0f > curtain->progress) {
        curtain->elapsed = (float)((double)curtain->elapsed + frame_step_ms());
        // Calm motion: a quick fade in place of the wipe.
        float move_ms = engine.settings.calm_motion ? CURTAIN_CALM_MS : CURTAIN_MOVE_MS;
        curtain->progress = curtain->elapsed / move_ms;
        if (curtain->progress >= 1.0f) curtain->progress = 1.0f;
        // The update that reaches 1 does not count down the hold.
        return;
    }
    curtain->hold = (float)((double)curtain->hold - frame_step_ms());
    if (curtain->hold > 0) return;
    Action action = curtain->action;
    curtain_free(curtain);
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

void curtain_draw(void* object)
{
    const Curtain* curtain = (const Curtain*)object;
    if (engine.settings.calm_motion) {
        draw_fade(curtain->opening ? 1.0f - curtain->progress : curtain->progress);
        return;
    }
    float f = curtain->opening ? 1.0f - ease_in(curtain->progress) : ease_out(curtain->progress);
    float half_width = f * renderer.view_half.x;
    // n passes cover world columns -n .. n - 1: a band centred on the screen's
    // middle line that, full, reaches both edges of an even-width view.
    int32_t passes = 0;
    while ((float)passes < half_width) passes++;
    if (passes > 0) draw_black_columns(-passes, passes - 1);
}

void curtain_free(void* curtain) { entity_free(curtain); }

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
