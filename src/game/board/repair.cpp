// The mended heart after a win, and where the game goes on from it.
#include "game/board/repair.h"
#include "game/state.h"

#include "core/engine.h"
#include "core/pool.h"
#include "game/board/board.h"
#include "game/board/level.h"
#include "game/front/banner.h"
#include "game/front/controls.h"
#include "game/front/editor.h"
#include "game/front/flow.h"
#include "game/front/menu.h"
#include "game/front/replay.h"
#include "graphics/screen.h"
#include "scene/curtain.h"

#include <cstdlib>

static const uint8_t REPAIR_FRAMES[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4};

static void replay_watched()
{
    replay_end();
    // A level tried in the editor goes back to the editing.
    if (editor_trying()) {
        editor_back_from_try();
        return;
    }
    level_use_shipped();
    menu_start();
}

void repair_add(const Canvas* image, Vec3 position, const std::string& line)
{
    RepairAnim* repair = (RepairAnim*)calloc(1, sizeof(RepairAnim));
    repair->line = banner_render(line);
    repair->position = position;
    repair->position.z = 1.0f;
    repair->image = image;
    repair->anim = anim_new(125);
    anim_set(repair->anim, REPAIR_FRAMES, sizeof REPAIR_FRAMES);
    entity_add(repair, TAG_REPAIR, repair_update, repair_draw, repair_free);
}

// Where a shipped level won goes on to: the next level of its set, the ending
// after the first set, the menu after any other.
static Action after_win()
{
    uint8_t won = (uint8_t)(game.level - 1);
    if (won == level_set_last(1)) return ending_start;
    if (won >= level_count() || level_set(game.level) != level_set(won)) return level_leave_for_menu;
    return level_start;
}

void repair_update(void* object)
{
    RepairAnim* repair = (RepairAnim*)object;
    Action next = after_win();
    // A replay watched, or a level of the player's own, goes back to the menu.
    if (replay_playing() || level_is_own()) next = replay_watched;
    // A player who has seen enough goes on at once, during the repair or the
    // curtain after it. The scene change frees the repair.
    if (controls_move_released()) {
        next();
        return;
    }
    if (repair->curtain_started) return;
    anim_tick(repair->anim);
    repair->elapsed_ms = (float)((double)repair->elapsed_ms + frame_step_ms());
    if (repair->elapsed_ms > REPAIR_MS) {
        // The mended heart stays on its last picture while the curtain closes.
        repair->curtain_started = true;
        curtain_add(next, false);
    }
}

void repair_draw(void* object)
{
    RepairAnim* repair = (RepairAnim*)object;
    banner_draw(repair->line);
    if (!repair->image) return;
    uint32_t h = repair->image->height;
    Rect source = anim_cell(repair->anim, repair->image->width, size_make(h, h));
    draw_cell_clipped(repair->image, board_to_world(repair->position), source, BOARD_CLIP);
}

void repair_free(void* object)
{
    RepairAnim* repair = (RepairAnim*)object;
    entity_remove(repair);
    canvas_free(repair->line);
    anim_free(repair->anim);
    free(repair);
}
