// Heart pieces: the two halves the player steers, as the board shows them. Each
// is an entity (TAG_HEART) that glides where the referee sends it, one cell in
// 200 ms of game time, over the edge and back in at the far side, and plays its
// own two-picture loop. Where a half may go is the rules' (rules/step.h). The
// piece owns its animation; its sheet belongs to the game's images.
#pragma once

#include "game/board/tags.h"
#include "core/types.h"
#include "graphics/anim.h"
#include "graphics/canvas.h"
#include "rules/board.h"

#include <cstdint>

constexpr float HEART_GLIDE_MS = 200.0f;
// How long a half that dies takes to break before the curtain closes on it.
constexpr float HEART_CRACK_MS = 400.0f;
constexpr uint32_t HEART_CELL_PX = 10;
extern const uint8_t HEART_FRAMES[2];

struct HeartPiece {
    Vec3 position;  // board coordinates: whole cells at rest, fractional in a glide
    Vec3 start;     // where the glide began; equal to position at rest
    Vec3 target;    // the cell moved to; left unwrapped until arrival
    bool moving;
    float glide_ms;
    const Canvas* image;
    Animation* anim;
    bool cracked;    // the half has died: it cracks, flashes and splits
    float crack_ms;  // game time since it died
};

// No heart piece is gliding (also true when none is on the board).
bool hearts_still();

void heart_add(const Canvas* image, Vec3 position);
void heart_update(void* piece);
void heart_draw(void* piece);
void heart_free(void* piece);
// Starts a glide to a cell beside the piece, not yet wrapped.
void heart_glide_to(HeartPiece* piece, Vec3 target);
// At rest on a cell, as undo or a kept attempt puts it.
void heart_place(HeartPiece* piece, Vec3 cell);
// The half dies where it stands: from now on it breaks, over HEART_CRACK_MS.
void heart_crack(HeartPiece* piece);
bool heart_crack_done(const HeartPiece* piece);
// Whether a breaking half flashes white: the one switch for that flash, which
// calm motion turns off.
bool heart_crack_flashes();
// The piece has reached its target and comes to rest (wrapped) on the next update.
bool heart_reached(const HeartPiece* piece);
