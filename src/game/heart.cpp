// Heart pieces: keys, moves, the wall test, gliding and the wrap.
#include "game/heart.h"

#include "core/clock.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/board.h"
#include "game/controls.h"
#include "game/flow.h"
#include "game/history.h"
#include "game/referee.h"
#include "graphics/screen.h"
#include "scene/transition.h"

#include <cstdlib>

const uint8_t HEART_FRAMES[2] = {0, 1};

uint8_t moved_flag = 0;
uint8_t move_attempts = 0;

uint8_t queued_command = HEART_NO_COMMAND;

static const char* const WALL_CUE = "assets/sounds/wall.wav";
static const char* const UNDO_CUE = "assets/sounds/undo.wav";

// What both halves do in this update pass; decided by the first of them.
static uint8_t pass_command = HEART_NO_COMMAND;

static void heart_move_start(HeartPiece* piece, uint8_t direction);
static void heart_glide(HeartPiece* piece);
static void heart_arrive(HeartPiece* piece);

void heart_add(const Canvas* image, Vec3 position)
{
    HeartPiece* piece = (HeartPiece*)calloc(1, sizeof(HeartPiece));
    piece->position = position;
    piece->start = position;
    piece->target = position;
    piece->image = image;
    piece->last_direction = DIR_NONE;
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

static bool death_declared()
{
    const Referee* referee = (const Referee*)entity_find(TAG_REFEREE);
    return referee && referee->death_declared;
}

bool hearts_rest() { return entity_find(TAG_HEART) && hearts_still() && !death_declared(); }

// Decided once per pass, before either half has moved in it, so both answer
// the same key: a release while either half glides waits, the latest one
// kept, until both rest.
static uint8_t decide_command()
{
    uint8_t released = controls_move_released();
    if (released == DIR_NONE && controls_undo_released()) released = HEART_UNDO;
    if (released == DIR_NONE && controls_confirm_released()) released = HEART_MENU;
    if (death_declared()) {
        queued_command = HEART_NO_COMMAND;
        return HEART_NO_COMMAND;
    }
    if (!hearts_still()) {
        if (released != HEART_NO_COMMAND) queued_command = released;
        return HEART_NO_COMMAND;
    }
    uint8_t command = released != HEART_NO_COMMAND ? released : queued_command;
    queued_command = HEART_NO_COMMAND;
    // Not while the curtain opens on the level: the Enter that started it,
    // from the menu or the intro, is still released in that very pass.
    if (command == HEART_MENU) return entity_find(TAG_TRANSITION) ? HEART_NO_COMMAND : HEART_MENU;
    history_note_rest();
    if (command == HEART_UNDO) {
        if (history_undo()) {
            game_note("undo");
            sound_play(UNDO_CUE);
        }
        return HEART_NO_COMMAND;
    }
    if (command != HEART_NO_COMMAND) history_move_begins();
    return command;
}

void heart_update(void* object)
{
    HeartPiece* piece = (HeartPiece*)object;
    anim_tick(piece->anim);
    if (entity_find(TAG_HEART) == piece) pass_command = decide_command();
    if (pass_command == HEART_MENU) {
        // The menu empties the pool, this piece with it: nothing of it is
        // touched after.
        pass_command = HEART_NO_COMMAND;
        level_leave_for_menu();
        return;
    }
    if (piece->moving) {
        heart_glide(piece);
        return;
    }
    if (pass_command != HEART_NO_COMMAND) heart_step(piece, pass_command);
}

void heart_step(HeartPiece* piece, uint8_t direction)
{
    switch (direction) {
    case DIR_LEFT: piece->target.x -= 1; break;
    case DIR_RIGHT: piece->target.x += 1; break;
    case DIR_UP: piece->target.y += 1; break;
    case DIR_DOWN: piece->target.y -= 1; break;
    default: break;
    }
    if (!vec3_equal(piece->start, piece->target)) heart_move_start(piece, direction);
}

static bool wall_at(Vec3 cell)
{
    PtrList* tiles = entity_list(TAG_TILE);
    bool blocked = false;
    // The whole list, however long: a level may hold more than 255 tiles.
    for (uint32_t i = 0; i < tiles->count && !blocked; i++) {
        const Tile* tile = (const Tile*)tiles->items[i];
        blocked = tile->blocking && vec2_equal(Vec2{tile->position.x, tile->position.y}, Vec2{cell.x, cell.y});
    }
    ptrlist_free(tiles);
    return blocked;
}

static void heart_move_start(HeartPiece* piece, uint8_t direction)
{
    // The wall test is on the cell the piece will occupy after the wrap; the
    // target stays unwrapped so the piece glides off the edge first.
    if (wall_at(board_wrap(piece->target))) {
        sound_play(WALL_CUE);
        piece->target = piece->start;
        piece->last_direction = DIR_NONE;
    } else {
        piece->start = piece->position;
        piece->moving = true;
        piece->glide_ms = 0;
        moved_flag = 1;
        piece->last_direction = direction;
    }
    move_attempts++;
}

static void heart_glide(HeartPiece* piece)
{
    // Arrival comes on the update after the one that reached the target.
    if (vec3_equal(piece->position, piece->target)) {
        heart_arrive(piece);
        piece->moving = false;
        return;
    }
    piece->glide_ms = (float)((double)piece->glide_ms + frame_step_ms());
    float t = piece->glide_ms / HEART_GLIDE_MS;
    if (t >= 1) t = 1;
    piece->position = vec3_lerp(piece->start, piece->target, t);
}

static void heart_arrive(HeartPiece* piece)
{
    piece->position = board_wrap(piece->position);
    piece->target = piece->position;
    piece->start = piece->target;
}

void heart_slide_continue(HeartPiece* piece, const Tile* tile)
{
    if (!vec2_equal(Vec2{tile->position.x, tile->position.y}, Vec2{piece->position.x, piece->position.y}))
        return;
    uint8_t direction = piece->last_direction;
    bool along_x = direction == DIR_LEFT || direction == DIR_RIGHT;
    bool along_y = direction == DIR_UP || direction == DIR_DOWN;
    if (along_x && !tile_slides_x(tile)) return;
    if (along_y && !tile_slides_y(tile)) return;
    // A piece whose last move was blocked (DIR_NONE) steps nowhere: no push.
    heart_step(piece, direction);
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
