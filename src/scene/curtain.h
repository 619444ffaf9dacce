// The curtain between scenes: an entity (TAG_CURTAIN) that draws a black band,
// centred and as tall as the screen, growing from the centre until it covers
// the view (closing) or shrinking from full width to nothing (opening) over
// 500 ms, holds for 100 ms, then leaves the pool and runs its action. The band
// is drawn at depth 1, in front of everything the scenes draw.
#pragma once

#include "core/types.h"

constexpr EntityTag TAG_CURTAIN = 4;

constexpr float CURTAIN_MOVE_MS = 500.0f;
constexpr float CURTAIN_HOLD_MS = 100.0f;
// With calm motion (settings.h) the band is a quick fade to black or from it
// over this long instead, with the same hold.
constexpr float CURTAIN_CALM_MS = 200.0f;

struct Curtain {
    bool opening;    // the band shrinks and reveals the scene
    float elapsed;   // ms since it started moving
    float progress;  // elapsed / 500, capped at exactly 1
    float hold;      // ms still to wait once progress is 1
    Action action;   // may be none
};

void curtain_add(Action action, bool opening);
void curtain_update(void* curtain);
void curtain_draw(void* curtain);
void curtain_free(void* curtain);

// 0 at 0 and 1 at 1: slow at the start, fast at the end.
float ease_in(float t);
// 0 at 0 and 1 at 1: fast at the start, slow at the end.
float ease_out(float t);
