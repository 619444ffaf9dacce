// Game lifetimes for the benchmarks.
#include "game/state.h"
#include "scenes.h"

#include "core/input.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/virtual_clock.h"
#include "game/front/flow.h"
#include "game/board/heart.h"
#include "game/host_api.h"
#include "game/board/level.h"
#include "game/front/menu.h"
#include "game/front/progress.h"
#include "graphics/gl.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

static uint64_t period_ns = 16666667;

// The player's files (progress, the level state) go to a folder of the
// benchmarks' own, emptied before every scene: each starts as on a fresh
// machine, whatever ran before it in the process, and nothing is left in the
// build folder.
static std::filesystem::path files_dir;

static std::string bench_user_file(const char* name) { return (files_dir / name).string(); }

static void files_remove() { std::filesystem::remove_all(files_dir); }

static void files_fresh()
{
    if (files_dir.empty()) {
        files_dir = std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
        atexit(files_remove);
        PlatformServices services = platform();
        services.user_file = bench_user_file;
        platform_install(services);
    }
    std::error_code error;
    std::filesystem::remove_all(files_dir, error);
    std::filesystem::create_directories(files_dir, error);
}

void scene_begin(uint32_t width, uint32_t height, uint8_t level, bool intro)
{
    static bool placed = false;
    if (!placed) {
        // The assets are read by relative paths, as the game reads them.
        std::error_code error;
        std::filesystem::current_path(VELMORA_BENCH_ASSETS_PARENT, error);
        if (error) {
            fprintf(stderr, "bench: no folder %s\n", VELMORA_BENCH_ASSETS_PARENT);
            exit(1);
        }
        placed = true;
    }
    files_fresh();
    // Nor what an earlier scene left in memory: the player's progress, the menu.
    game = GameRecord{};
    gl_bind_null();
    game_set_hooks(game_lifetime_hooks());
    virtual_clock_install();
    engine.screen_width = width;
    engine.screen_height = height;
    engine.frame_ms = frame_ms_for_rate(60);
    period_ns = (uint64_t)(engine.frame_ms * 1e6 + 0.5);
    game.level = level;
    game.first_start = intro;
    engine.quit_requested = false;
    game_start();
}

void scene_end()
{
    game_stop();
    virtual_clock_uninstall();
}

void scene_frame()
{
    game_frame();
    virtual_clock_advance_ns(period_ns);
}

[[gnu::noinline]] void scene_timed_frame() { scene_frame(); }

bool scene_at_rest() { return game_at_rest(); }

void scene_settle(int limit)
{
    for (int i = 0; i < limit && !scene_at_rest(); i++) scene_frame();
}

void scene_key(uint32_t code)
{
    input_key_down(code);
    input_key_up(code);
}
