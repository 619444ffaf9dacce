// Heart pieces: gliding, the wrap and drawing.
#include "game/board/tags.h"
#include "game/board/heart.h"

#include "core/engine.h"
#include "core/pool.h"
#include "game/board/board.h"
#include "graphics/canvas.h"
#include "graphics/screen.h"

#include <cstdlib>

const uint8_t HEART_FRAMES[2] = {0, 1};

// The crack runs down the half along these columns of its 10 x 10 cell, row by
// row from the top; it reaches the bottom in the first 40% of the break, and
// from half-way the two sides fall apart, one pixel each way and then two.
static const uint8_t CRACK_COLUMNS[HEART_CELL_PX] = {4, 5, 5, 4, 4, 5, 6, 5, 5, 4};
static constexpr uint32_t CRACK_COLOUR = 0xFF24101Cu;  // near black, a little plum
static constexpr uint32_t FLASH_COLOUR = 0xFFFFFFFFu;
// Two short white flashes, not more: well under three a second.
static constexpr float FLASHES[2][2] = {{0.0f, 67.0f}, {133.0f, 200.0f}};

void heart_add(const Canvas* image, Vec3 position)
{
    HeartPiece* piece = (HeartPiece*)calloc(1, sizeof(HeartPiece));
    piece->position = position;
    piece->start = position;
    piece->target = position;
    piece->image = image;
    piece->anim = anim_new(125);
    anim_set(piece->anim, HEART_FRAMES, 2);
    entity_add(piece, TAG_HEART, heart_update, heart_draw, heart_free);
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

void heart_crack(HeartPiece* piece)
{
    if (piece->cracked) return;
    piece->cracked = true;
    piece->crack_ms = 0;
}

bool heart_crack_done(const HeartPiece* piece) { return piece->cracked && piece->crack_ms >= HEART_CRACK_MS; }

bool heart_crack_flashes() { return !engine.settings.calm_motion; }

void heart_update(void* object)
{
    HeartPiece* piece = (HeartPiece*)object;
    if (piece->cracked) {
        // A broken half holds its picture: no idle loop, no glide.
        piece->crack_ms = (float)((double)piece->crack_ms + frame_step_ms());
        return;
    }
    anim_tick(piece->anim);
    if (!piece->moving) {
        // Still, the half changes only with its own two-picture loop.
        frame_due_in_ms(anim_due_ms(piece->anim));
        return;
    }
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

static bool flashing(float ms)
{
    if (!heart_crack_flashes()) return false;
    for (const auto& flash : FLASHES)
        if (ms >= flash[0] && ms < flash[1]) return true;
    return false;
}

// The half's cell as it breaks, two pixels wider on each side for the split.
static void draw_cracked(const HeartPiece* piece, Rect source)
{
    const Canvas* image = piece->image;
    if (!image || !image->pixels) return;
    const uint32_t side = HEART_CELL_PX;
    Canvas* broken = canvas_new(size_make(side + 4, side));
    float ms = piece->crack_ms;
    uint32_t rows_cracked = (uint32_t)(ms / (0.4f * HEART_CRACK_MS) * (float)side) + 1;
    bool split = ms >= 0.5f * HEART_CRACK_MS, flash = flashing(ms);
    for (uint32_t row = 0; row < side; row++)
        for (uint32_t col = 0; col < side; col++) {
            uint32_t colour = canvas_get(image, (uint16_t)(source.x + (float)col), (uint16_t)(source.y + (float)row));
            if (!colour_visible(colour)) continue;
            uint32_t crack = CRACK_COLUMNS[row];
            bool on_crack = row < rows_cracked && col == crack;
            if (on_crack && split) continue;
            if (flash) colour = FLASH_COLOUR;
            else if (on_crack) colour = CRACK_COLOUR;
            int apart = !split ? 0 : ms >= 0.75f * HEART_CRACK_MS ? 2 : 1;
            int shift = col < crack ? -apart : apart;
            canvas_set(broken, (uint16_t)((int)col + 2 + shift), (uint16_t)row, colour);
        }
    draw_cell_clipped(broken, board_to_world(piece->position), Rect{0, 0, (float)(side + 4), (float)side}, BOARD_CLIP);
    canvas_free(broken);
}

void heart_draw(void* object)
{
    const HeartPiece* piece = (const HeartPiece*)object;
    Rect source = anim_cell(piece->anim, piece->image ? piece->image->width : 0,
                            size_make(HEART_CELL_PX, HEART_CELL_PX));
    if (piece->cracked) {
        draw_cracked(piece, source);
        return;
    }
    draw_cell_clipped(piece->image, board_to_world(piece->position), source, BOARD_CLIP);
}

void heart_free(void* object)
{
    HeartPiece* piece = (HeartPiece*)object;
    entity_remove(piece);
    anim_free(piece->anim);
    free(piece);
}
