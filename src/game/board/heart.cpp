// Heart pieces: gliding, the wrap and drawing.
#include "game/board/tags.h"
#include "game/board/heart.h"

#include "core/engine.h"
#include "core/game.h"
#include "core/pool.h"
#include "game/board/board.h"
#include "graphics/screen.h"

#include <cstdlib>

const uint8_t HEART_FRAMES[2] = {0, 1};

void heart_add(const Canvas* image, Vec3 position)
{
    HeartPiece* piece = (HeartPiece*)calloc(1, sizeof(HeartPiece));
    piece->position = position;
    piece->start = position;
    piece->target = position;
    piece->image = image;
    piece->anim = anim_new(125);
    anim_set(piece->anim, HEART_FRAMES, 2);
    entity_add(piece, TAG_HEART, heart_update, heart_draw, heart_free, nullptr);
}

bool hearts_still()
{
    PtrList* hearts = entity_list(TAG_HEART);
    bool rest = true;
    for (uint32_t i = 0; i < hearts->count && rest; i++) rest = !((const HeartPiece*)hearts->items[i])->moving;
    ptrlist_free(hearts);
    return rest;
}

void heart_glide_to(HeartPiece* piece, Vec3 target)
{
    piece->start = piece->position;
    piece->target = target;
    piece->moving = true;
    piece->glide_ms = 0;
}

void heart_place(HeartPiece* piece, Vec3 cell)
{
    piece->position = piece->start = piece->target = cell;
    piece->moving = false;
    piece->glide_ms = 0;
}

bool heart_reached(const HeartPiece* piece) { return vec3_equal(piece->position, piece->target); }

void heart_update(void* object)
{
    HeartPiece* piece = (HeartPiece*)object;
    anim_tick(piece->anim);
    if (!piece->moving) return;
    // Arrival comes on the update after the one that reached the target.
    if (heart_reached(piece)) {
        heart_place(piece, board_wrap(piece->position));
        return;
    }
    piece->glide_ms = (float)((double)piece->glide_ms + frame_step_ms());
    // Calm motion: the half is on its next cell at once.
    float t = engine.settings.calm_motion ? 1.0f : piece->glide_ms / HEART_GLIDE_MS;
    if (t >= 1) t = 1;
    piece->position = vec3_lerp(piece->start, piece->target, t);
}

void heart_draw(void* object)
{
    const HeartPiece* piece = (const HeartPiece*)object;
    Rect source = anim_cell(piece->anim, piece->image ? piece->image->width : 0,
                            size_make(HEART_CELL_PX, HEART_CELL_PX));
    draw_cell_clipped(piece->image, board_to_world(piece->position), source, BOARD_CLIP);
}

void heart_free(void* object)
{
    HeartPiece* piece = (HeartPiece*)object;
    entity_remove(piece);
    anim_free(piece->anim);
    free(piece);
}
