// Heart pieces: the two halves the player steers. Each is an entity (TAG_HEART)
// that reads the movement keys itself, so one release moves both halves the
// same way, each on its own: one may be stopped by a wall while the other
// glides. A move takes a piece one cell in 200 ms of game time; the board wraps
// at its edges. The piece owns its animation; its sheet belongs to the game's
// images.
#pragma once

#include "core/types.h"
#include "game/tiles.h"
#include "graphics/anim.h"
#include "graphics/canvas.h"

#include <cstdint>

enum : uint8_t {
    DIR_NONE = 0,
    DIR_LEFT = 1,
    DIR_RIGHT = 2,
    DIR_UP = 3,
    DIR_DOWN = 4,
};

constexpr float HEART_GLIDE_MS = 200.0f;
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
    uint8_t last_direction;  // of the last move that started; DIR_NONE after a blocked one
};

// Shared with the referee, reset at every level start. A byte that wraps, as
// the toggling rule counts attempts in one byte.
extern uint8_t moved_flag;     // a piece started a move
extern uint8_t move_attempts;  // every attempt of every piece, started or blocked

// What the halves do together once both rest: a direction, undo, or leave the
// level for the menu (Enter or Space, a pad's Start).
constexpr uint8_t HEART_NO_COMMAND = DIR_NONE;
constexpr uint8_t HEART_UNDO = 5;
constexpr uint8_t HEART_MENU = 6;
// A key released while a half glides, played when both rest; reset at every
// level start. Once the referee has declared a death the halves answer no key.
extern uint8_t queued_command;

// No heart piece is gliding (also true when none is on the board).
bool hearts_still();
// Halves on the board, none of them moving, and no death declared: the moment
// the next key release moves them.
bool hearts_rest();

void heart_add(const Canvas* image, Vec3 position);
void heart_update(void* piece);
void heart_draw(void* piece);
void heart_free(void* piece);
// Moves the target one cell and tries to start the move.
void heart_step(HeartPiece* piece, uint8_t direction);
// Pushes the piece on in its last direction if it stands on the tile and the
// tile slides along that axis; a full move attempt.
void heart_slide_continue(HeartPiece* piece, const Tile* tile);
