// Blits the size of the game's largest pictures: a heart-strip picture and a
// whole virtual screen.
#include "graphics/canvas.h"

#include <benchmark/benchmark.h>

namespace {

// Arguments are the source's width and height, then a flag handed to canvas_blit. Both canvases
// are made outside the timed loop.
void BM_Blit(benchmark::State& state)
{
    float w = (float)state.range(0), h = (float)state.range(1);
    Canvas* src = canvas_new(size_make((uint32_t)w, (uint32_t)h));
    canvas_fill(src, 0xFF336699);
    Canvas* dst = canvas_new(size_make(274, 154));
    for (auto _ : state) {
        canvas_blit(dst, src, Rect{0, 0, w, h}, Vec2{3, 2}, state.range(2) != 0, false);
        benchmark::DoNotOptimize(dst->pixels[500]);
    }
    // Counts source pixels, so the rate is pixels a second: 62 x 110 adds 6820 per blit.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
    canvas_free(dst);
    canvas_free(src);
}
BENCHMARK(BM_Blit)->Args({62, 110, 0})->Args({62, 110, 1})->Args({274, 154, 0});

void BM_ClearScreenCanvas(benchmark::State& state)
{
    Canvas* screen = canvas_new(size_make(274, 154));
    for (auto _ : state) {
        canvas_clear(screen);
        // Reading a pixel back keeps the compiler from dropping the clear as unused work.
        benchmark::DoNotOptimize(screen->pixels[0]);
    }
    canvas_free(screen);
}
BENCHMARK(BM_ClearScreenCanvas);

}  // namespace
