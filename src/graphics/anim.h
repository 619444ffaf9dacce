// Sprite animation: a sequence of frame numbers played over a sprite sheet at a
// fixed number of milliseconds per frame. A plain record, not an entity: its
// owner ticks it once per update and asks for the current cell when it draws.
// The animation borrows its sequences and never frees them.
//
// A sheet's cells all have one size and are numbered row by row from the
// top-left; a row holds as many whole cells as fit in the sheet's width.
#pragma once

#include "core/types.h"

#include <cstdint>

struct Animation {
    uint8_t index;    // position in the sequence; a byte like the frame numbers
    float elapsed;    // ms accumulated toward the next frame
    const uint8_t* sequence;
    uint8_t length;
    const uint8_t* next_sequence;  // takes over at the next wrap, or none
    uint8_t next_length;
    bool on_last_frame;  // the latest advance left index on the last entry
    uint16_t frame_duration;
    bool stopped;  // set by the owner; nothing clears it
    bool moved;    // the latest tick or step showed another entry of the sequence
};

Animation* anim_new(uint16_t frame_duration);
// Leaves index, elapsed, the queue and the flags alone.
void anim_set(Animation* anim, const uint8_t* sequence, uint8_t length);
void anim_queue(Animation* anim, const uint8_t* sequence, uint8_t length);
// Advances by one update's time step, at most one frame; a surplus carries over.
void anim_tick(Animation* anim);
// Advances by exactly one frame, whatever the time.
void anim_step(Animation* anim);
// Game time until the next tick may show another frame: 0 when the latest one
// did, infinity for a stopped animation (for frame_due_in_ms).
double anim_due_ms(const Animation* anim);
// The current frame's rectangle in a sheet sheet_width pixels wide.
Rect anim_cell(const Animation* anim, uint32_t sheet_width, Size cell);
void anim_free(Animation* anim);
