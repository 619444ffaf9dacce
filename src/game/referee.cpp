// The rules of the board, and the repair animation that follows a win.
#include "game/referee.h"

#include "core/game.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/board.h"
#include "game/assets.h"
#include "game/controls.h"
#include "game/flow.h"
#include "game/history.h"
#include "game/progress.h"
#include "game/heart.h"
#include "game/level.h"
#include "game/tiles.h"
#include "graphics/screen.h"
#include "scene/transition.h"

#include <cstdlib>

static const uint8_t REPAIR_FRAMES[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4};

void referee_add()
{
    Referee* referee = (Referee*)calloc(1, sizeof(Referee));
    entity_add(referee, TAG_REFEREE, referee_update, nullptr, entity_free, nullptr);
}

// Tiles under a resting half: death on a deadly one, a push on a slide tile.
// Returns true when a half stands on a deadly tile.
static bool judge_tiles(HeartPiece* a, HeartPiece* b)
{
    bool died = false;
    PtrList* tiles = entity_list(TAG_TILE);
    for (uint32_t i = 0; i < tiles->count; i++) {
        Tile* tile = (Tile*)tiles->items[i];
        Vec2 cell = {tile->position.x, tile->position.y};
        bool under_a = vec2_equal(cell, Vec2{a->position.x, a->position.y});
        bool under_b = vec2_equal(cell, Vec2{b->position.x, b->position.y});
        if (!under_a && !under_b) continue;
        if (tile->deadly) {
            died = true;
            break;
        }
        if (!tile_slides(tile)) continue;
        bool a_rested = !a->moving, b_rested = !b->moving;
        heart_slide_continue(a, tile);
        heart_slide_continue(b, tile);
        // The cue goes with the push; a half the tile does not push on stays
        // quiet while the player thinks.
        if ((a_rested && a->moving) || (b_rested && b->moving)) sound_play("assets/sounds/slide.wav");
    }
    ptrlist_free(tiles);
    return died;
}

void referee_update(void* object)
{
    Referee* referee = (Referee*)object;
    // Both halves have answered this pass's key by now.
    history_move_answered();
    if (entity_count(TAG_HEART) != 2) return;
    PtrList* hearts = entity_list(TAG_HEART);
    HeartPiece* a = (HeartPiece*)hearts->items[0];  // the right half: the level's first heart record
    HeartPiece* b = (HeartPiece*)hearts->items[1];
    ptrlist_free(hearts);

    bool won = false, died = false;
    if (vec2_equal(Vec2{a->position.x, a->position.y}, Vec2{b->position.x, b->position.y})) {
        won = true;
    } else if (moved_flag && move_attempts >= 2) {
        moved_flag = 0;
        move_attempts = 0;
        PtrList* tiles = entity_list(TAG_TILE);
        for (uint32_t i = 0; i < tiles->count; i++) tile_toggle((Tile*)tiles->items[i]);
        ptrlist_free(tiles);
    } else if (!a->moving && !b->moving) {
        died = judge_tiles(a, b);
    }

    if (won) {
        game_note("win");
        sound_play("assets/sounds/win.wav");
        if (level_in_play) progress_level_won(current_level, level_moves);
        // Added before the halves go, so it takes a slot after this one and
        // is drawn in this very frame: no frame shows neither.
        repair_add(game_assets.heart_repair, a->position);
        heart_free(a);
        heart_free(b);
        current_level++;
    } else if (died && !referee->death_declared) {
        referee->death_declared = true;
        game_note("death");
        sound_play("assets/sounds/died.wav");
        transition_add(level_start, false);
    }
}

void repair_add(const Canvas* image, Vec3 position)
{
    RepairAnim* repair = (RepairAnim*)calloc(1, sizeof(RepairAnim));
    repair->position = position;
    repair->position.z = 1.0f;
    repair->image = image;
    repair->anim = anim_new(125);
    anim_set(repair->anim, REPAIR_FRAMES, sizeof REPAIR_FRAMES);
    entity_add(repair, TAG_REPAIR, repair_update, repair_draw, repair_free, nullptr);
}

void repair_update(void* object)
{
    RepairAnim* repair = (RepairAnim*)object;
    Action next = current_level <= LAST_LEVEL ? level_start : ending_start;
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
        transition_add(next, false);
    }
}

void repair_draw(void* object)
{
    RepairAnim* repair = (RepairAnim*)object;
    if (!repair->image) return;
    uint32_t h = repair->image->height;
    Rect source = anim_cell(repair->anim, repair->image->width, size_make(h, h));
    draw_cell_clipped(repair->image, board_to_world(repair->position), source, BOARD_CLIP);
}

void repair_free(void* object)
{
    RepairAnim* repair = (RepairAnim*)object;
    entity_remove(repair);
    anim_free(repair->anim);
    free(repair);
}
