// The game's own scenes for the benchmarks: a game lifetime on the null GL and
// the virtual clock, at a chosen display size, stepped one display period per
// frame so every run draws the same frames.
#pragma once

#include <cstdint>

// Starts a lifetime at the level with no intro (intro true: the first start)
// on a display of width x height, from the folder that holds the built assets,
// with no saved progress or level state (the benchmarks' own folder, emptied).
void scene_begin(uint32_t width, uint32_t height, uint8_t level, bool intro = false);
void scene_end();
// One frame as the host loop runs it: update, draw, then the clock moves on.
void scene_frame();
// The same, for the frames a benchmark times: not inlined, so that an
// instruction count (callgrind --toggle-collect) can take exactly these.
void scene_timed_frame();
// Frames until both halves stand still and no curtain is up (at most limit).
void scene_settle(int limit = 600);
bool scene_at_rest();
// A key pressed and released before the next frame, as a host delivers it.
void scene_key(uint32_t code);
