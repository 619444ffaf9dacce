// The update and draw passes over a pool the size of a level scene, and the
// list query the heart pieces and the referee make every update.
#include "game/board/tags.h"
#include "core/pool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

int touched;
void touch(void*) { touched++; }

void fill_pool(int entities)
{
    static std::vector<int> objects(4096);
    for (int i = 0; i < entities; i++)
        entity_add(&objects[i], i % 60 == 0 ? TAG_HEART : TAG_TILE, touch, touch, nullptr);
}

void BM_UpdateAndDrawPass(benchmark::State& state)
{
    engine.pool = pool_new();
    fill_pool((int)state.range(0));
    for (auto _ : state) {
        pool_update(engine.pool);
        pool_draw(engine.pool);
    }
    benchmark::DoNotOptimize(touched);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    pool_free(engine.pool);
    engine.pool = nullptr;
}
BENCHMARK(BM_UpdateAndDrawPass)->Arg(130)->Arg(1000)->Arg(4000);

void BM_ListByTag(benchmark::State& state)
{
    engine.pool = pool_new();
    fill_pool((int)state.range(0));
    for (auto _ : state) {
        PtrList* hearts = entity_list(TAG_HEART);
        benchmark::DoNotOptimize(hearts->count);
        ptrlist_free(hearts);
    }
    pool_free(engine.pool);
    engine.pool = nullptr;
}
BENCHMARK(BM_ListByTag)->Arg(130)->Arg(1000);

}  // namespace
