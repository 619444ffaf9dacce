// Drives the engine as a host does, for the tests of timed entities: a fresh
// pool, a display rate, and update passes on the virtual clock, which moves one
// display period per frame. Sound cues are recorded instead of played, and a
// 256 x 144 screen can be added to look at what was drawn.
#pragma once

#include "core/clock.h"
#include "core/input.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/virtual_clock.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<std::string> played_cues;

class EngineFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_services = platform();
        start(60);
    }

    void TearDown() override
    {
        pool_free(engine.pool);
        engine.pool = nullptr;
        input_reset();
        platform_install(saved_services);
        engine.frame_ms = saved_frame_ms;
        engine.frame_scale = 1.0;
        renderer.view_half = saved_view_half;
    }

    // Starts afresh at a refresh rate; the first update pass runs at once.
    void start(int hertz)
    {
        if (engine.pool) pool_free(engine.pool);
        virtual_clock_install();
        PlatformServices services = platform();
        services.sound_play = [](const char* path) { played_cues.push_back(path); };
        platform_install(services);
        played_cues.clear();
        engine.frame_ms = frame_ms_for_rate(hertz);
        engine.pool = pool_new();
        engine.last_update_ms = clock_ms();
        input_reset();
    }

    // One frame's update pass, one display period after the last.
    void update()
    {
        virtual_clock_advance_ms(engine.frame_ms);
        game_update();
    }

    void release(uint8_t key)
    {
        input_key_down(key);
        input_key_up(key);
    }

    // A 256 x 144 screen, cleared as at the start of a draw pass.
    Canvas* add_screen()
    {
        renderer.view_half = Vec2{128.0f, 72.0f};
        screen_add();
        screen_draw(renderer.current_screen);
        return renderer.current_screen->canvas;
    }

private:
    PlatformServices saved_services = {};
    double saved_frame_ms = engine.frame_ms;
    Vec2 saved_view_half = renderer.view_half;
};

// Actions for the scene entities that run one when they end (a curtain, a
// video): how many ran, and one that also clears the scene, as a scene change
// does.
namespace scene_actions {
inline int actions_run = 0;
inline void count_action() { actions_run++; }
inline void clear_everything()
{
    actions_run++;
    entity_destroy_all();
}
}  // namespace scene_actions
