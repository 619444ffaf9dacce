// The game's frames beside their anchors, in one run: the memory floor (clear
// the canvas and its depth, then write every pixel once), SDL_BlitSurface
// drawing the same sprites, and one update + draw of each kind of scene at two
// display sizes; then the growth with the number of tiles. bench/ratios.py
// turns the run's JSON into the ratios bench/README.md reports.
#include "game/state.h"
#include "scene/video.h"
#include "game/board/tags.h"
#include "anchors/sdl_anchor.h"
#include "scenes.h"

#include "core/files.h"
#include "core/engine.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/board/board.h"
#include "game/front/card.h"
#include "game/front/flow.h"
#include "game/board/heart.h"
#include "game/board/level.h"
#include "game/board/tiles.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"
#include "scene/image.h"
#include "scene/title.h"
#include "scene/curtain.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace {

void display_sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

// The canvas of a display: its size follows the view, as the screen's does.
void canvas_size(uint32_t width, uint32_t height, uint32_t* w, uint32_t* h)
{
    engine.screen_width = width;
    engine.screen_height = height;
    view_update();
    *w = (uint32_t)(renderer.view_half.x * 2.0f);
    *h = (uint32_t)(renderer.view_half.y * 2.0f);
}

// Not inlined, so that an instruction count (callgrind) can find the pass.
[[gnu::noinline]] void memory_floor_pass(uint32_t* pixels, float* depth, uint32_t count)
{
    memset(pixels, 0, (size_t)count * 4);
    std::fill_n(depth, count, -FLT_MAX);
    benchmark::ClobberMemory();
    for (uint32_t i = 0; i < count; i++) {
        pixels[i] = 0xFF000000u | i;
        depth[i] = 0.0f;
    }
}

void BM_MemoryFloor(benchmark::State& state)
{
    uint32_t w, h;
    canvas_size((uint32_t)state.range(0), (uint32_t)state.range(1), &w, &h);
    std::vector<uint32_t> pixels(w * h);
    std::vector<float> depth(w * h);
    for (auto _ : state) {
        memory_floor_pass(pixels.data(), depth.data(), w * h);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemoryFloor)->Apply(display_sizes);

// What a level at rest draws, as SDL sprites: every sprite (the key lines and
// the mute mark among them, when they show), tile, half, the title and the
// card's numbers, in pool order.
std::vector<SdlSprite> level_sprites(const SdlTarget& target)
{
    std::vector<SdlSprite> sprites;
    PtrList* all = entity_list_all();
    for (uint32_t k = 0; k < all->count; k++) {
        const Entity* entity = (const Entity*)all->items[k];
        const void* object = entity->object;
        if (entity->tag == TAG_SPRITE) {
            const Sprite* s = (const Sprite*)object;
            if (s->image) sprites.push_back(sdl_sprite_image(target, s->image, s->position));
        } else if (entity->tag == TAG_TITLE) {
            const Title* t = (const Title*)object;
            sprites.push_back(sdl_sprite_image(target, t->image, t->position));
        } else if (entity->tag == TAG_CARD) {
            const Card* c = (const Card*)object;
            Rect cell = {0, 0, (float)CARD_NUMBERS_W, (float)CARD_NUMBERS_H};
            sprites.push_back(sdl_sprite_cell(target, c->image, CARD_NUMBERS_AT, cell));
        } else if (entity->tag == TAG_TILE) {
            const Tile* t = (const Tile*)object;
            sprites.push_back(sdl_sprite_cell(target, t->sheet, board_to_world(t->position), t->source));
        } else if (entity->tag == TAG_HEART) {
            const HeartPiece* p = (const HeartPiece*)object;
            Rect cell = {0, 0, (float)HEART_CELL_PX, (float)HEART_CELL_PX};
            sprites.push_back(sdl_sprite_cell(target, p->image, board_to_world(p->position), cell));
        }
    }
    ptrlist_free(all);
    return sprites;
}

void BM_SdlBlitLevel(benchmark::State& state)
{
    scene_begin((uint32_t)state.range(0), (uint32_t)state.range(1), 1);
    scene_settle();
    SdlTarget target = sdl_target_new(renderer.current_screen->canvas->width, renderer.current_screen->canvas->height);
    std::vector<SdlSprite> sprites = level_sprites(target);
    scene_end();
    for (auto _ : state) {
        sdl_target_draw(target, sprites);
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = (double)sprites.size();
    state.SetItemsProcessed(state.iterations());
    sdl_sprites_free(sprites);
    sdl_target_free(target);
}
BENCHMARK(BM_SdlBlitLevel)->Apply(display_sizes);

void BM_FrameLevelAtRest(benchmark::State& state)
{
    scene_begin((uint32_t)state.range(0), (uint32_t)state.range(1), 1);
    scene_settle();
    for (auto _ : state) scene_timed_frame();
    state.SetItemsProcessed(state.iterations());
    scene_end();
}
BENCHMARK(BM_FrameLevelAtRest)->Apply(display_sizes);

// The same level at rest with every frame drawn, as the game draws one whose
// picture may have changed: what a frame that draws costs.
void BM_FrameLevelAtRestDrawn(benchmark::State& state)
{
    scene_begin((uint32_t)state.range(0), (uint32_t)state.range(1), 1);
    scene_settle();
    engine.always_draw = true;
    for (auto _ : state) scene_timed_frame();
    engine.always_draw = false;
    state.SetItemsProcessed(state.iterations());
    scene_end();
}
BENCHMARK(BM_FrameLevelAtRestDrawn)->Apply(display_sizes);

// The halves gliding: at every rest the next key, left and right in turn.
void BM_FrameGlide(benchmark::State& state)
{
    scene_begin((uint32_t)state.range(0), (uint32_t)state.range(1), 1);
    scene_settle();
    bool left = true;
    for (auto _ : state) {
        if (scene_at_rest()) {
            scene_key(left ? KEY_LEFT : KEY_RIGHT);
            left = !left;
        }
        scene_timed_frame();
    }
    state.SetItemsProcessed(state.iterations());
    scene_end();
}
BENCHMARK(BM_FrameGlide)->Apply(display_sizes);

// The busiest scene: a closing curtain at its full width over a level.
void BM_FrameClosingCurtain(benchmark::State& state)
{
    scene_begin((uint32_t)state.range(0), (uint32_t)state.range(1), 1);
    scene_settle();
    curtain_add(nullptr, false);
    Curtain* curtain = (Curtain*)entity_find(TAG_CURTAIN);
    curtain->elapsed = 500.0f;
    curtain->progress = 1.0f;
    curtain->hold = FLT_MAX;  // stays closed for the whole run
    for (auto _ : state) scene_timed_frame();
    state.SetItemsProcessed(state.iterations());
    scene_end();
}
BENCHMARK(BM_FrameClosingCurtain)->Apply(display_sizes);

// The intro from its first picture to its last, over and over.
void BM_FrameIntro(benchmark::State& state)
{
    uint32_t width = (uint32_t)state.range(0), height = (uint32_t)state.range(1);
    scene_begin(width, height, 0, true);
    if (!entity_find(TAG_VIDEO)) state.SkipWithError("the first start did not play the intro");
    for (auto _ : state) {
        scene_timed_frame();
        if (!entity_find(TAG_VIDEO)) {
            state.PauseTiming();
            scene_end();
            scene_begin(width, height, 0, true);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    scene_end();
}
BENCHMARK(BM_FrameIntro)->Apply(display_sizes);

// The ending, started again each time its timer would end the program.
void BM_FrameEnding(benchmark::State& state)
{
    scene_begin((uint32_t)state.range(0), (uint32_t)state.range(1), 1);
    scene_settle();
    ending_start();
    for (auto _ : state) {
        scene_timed_frame();
        if (engine.quit_requested) {
            state.PauseTiming();
            engine.quit_requested = false;
            ending_start();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    scene_end();
}
BENCHMARK(BM_FrameEnding)->Apply(display_sizes);

// Stop and start again in the process, as the restart key does (null GL): the
// lifetime ends, and the next one loads and shows its level.
void BM_RestartInProcess(benchmark::State& state)
{
    scene_begin(1280, 720, 1);
    scene_settle();
    uint64_t start = file_bytes_read();
    for (auto _ : state) {
        game_stop();
        game_start();
    }
    state.counters["bytes_read"] = benchmark::Counter((double)(file_bytes_read() - start) / (double)state.iterations());
    scene_end();
}
BENCHMARK(BM_RestartInProcess)->Unit(benchmark::kMicrosecond);

// What the update that starts the ending costs: the scene is cleared and the
// ending video begins.
void BM_EndingStart(benchmark::State& state)
{
    scene_begin(1280, 720, 1);
    scene_settle();
    uint64_t start = file_bytes_read();
    for (auto _ : state) ending_start();
    state.counters["bytes_read"] = benchmark::Counter((double)(file_bytes_read() - start) / (double)state.iterations());
    scene_end();
}
BENCHMARK(BM_EndingStart)->Unit(benchmark::kMicrosecond);

// A screen and n tiles (the board's 121 cells, over and over), at 1280 x 720.
void add_tiles(int64_t n, std::vector<Vec3>* where, std::vector<Rect>* cells)
{
    entity_destroy_all();
    screen_add();
    for (int64_t k = 0; k < n; k++) {
        Vec3 cell = {(float)(k % 11) - 5.0f, (float)((k / 11) % 11) - 5.0f, -1.0f};
        Rect source = level_tile_source((uint16_t)(1 + k % 17), game.assets.tileset->width);
        tile_add(game.assets.tileset, cell, source, 1);
        if (where) where->push_back(board_to_world(cell));
        if (cells) cells->push_back(source);
    }
}

void BM_FrameTiles(benchmark::State& state)
{
    scene_begin(1280, 720, 1);
    add_tiles(state.range(0), nullptr, nullptr);
    scene_frame();  // the first update starts them; drawn from the next frame on
    for (auto _ : state) scene_timed_frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scene_end();
}
BENCHMARK(BM_FrameTiles)->Arg(10)->Arg(121)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SdlBlitTiles(benchmark::State& state)
{
    scene_begin(1280, 720, 1);
    std::vector<Vec3> where;
    std::vector<Rect> cells;
    add_tiles(state.range(0), &where, &cells);
    SdlTarget target = sdl_target_new(renderer.current_screen->canvas->width, renderer.current_screen->canvas->height);
    std::vector<SdlSprite> sprites;
    for (size_t k = 0; k < where.size(); k++)
        sprites.push_back(sdl_sprite_cell(target, game.assets.tileset, where[k], cells[k]));
    scene_end();
    for (auto _ : state) {
        sdl_target_draw(target, sprites);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    sdl_sprites_free(sprites);
    sdl_target_free(target);
}
BENCHMARK(BM_SdlBlitTiles)->Arg(10)->Arg(121)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
