// Sprite animation: the tick rules and the cell lookup.
#include "graphics/anim.h"

#include "core/engine.h"

#include <cmath>
#include <cstdlib>

Animation* anim_new(uint16_t frame_duration)
{
    Animation* anim = (Animation*)calloc(1, sizeof(Animation));
    anim->frame_duration = frame_duration;
    return anim;
}

void anim_set(Animation* anim, const uint8_t* sequence, uint8_t length)
{
    anim->sequence = sequence;
    anim->length = length;
}

void anim_queue(Animation* anim, const uint8_t* sequence, uint8_t length)
{
    anim->next_sequence = sequence;
    anim->next_length = length;
}

// The queued sequence takes over only at a wrap caused by an advance.
static void advance(Animation* anim)
{
    anim->index++;
    if (anim->index >= anim->length) {
        anim->index = 0;
        if (anim->next_sequence) {
            anim->sequence = anim->next_sequence;
            anim->length = anim->next_length;
            anim->next_sequence = nullptr;
        }
    }
}

static void mark_last_frame(Animation* anim)
{
    anim->on_last_frame = (int)anim->index == (int)anim->length - 1;
}

void anim_tick(Animation* anim)
{
    anim->moved = false;
    if (anim->stopped) return;
    uint8_t index = anim->index;
    const uint8_t* sequence = anim->sequence;
    anim->on_last_frame = false;
    anim->elapsed = (float)((double)anim->elapsed + frame_step_ms());
    // A sequence swapped for a shorter one (or none) starts over, a frame's
    // time spent on the reset.
    if (anim->index >= anim->length) {
        anim->elapsed -= anim->frame_duration;
        anim->index = 0;
    }
    if (anim->elapsed > anim->frame_duration) {
        anim->elapsed -= anim->frame_duration;
        advance(anim);
    }
    anim->moved = anim->index != index || anim->sequence != sequence;
    mark_last_frame(anim);
}

void anim_step(Animation* anim)
{
    anim->moved = false;
    if (anim->stopped) return;
    anim->on_last_frame = false;
    advance(anim);
    anim->moved = true;
    mark_last_frame(anim);
}

double anim_due_ms(const Animation* anim)
{
    if (anim->moved) return 0.0;
    if (anim->stopped) return INFINITY;
    // The frame moves on at the tick that takes elapsed past the duration.
    return (double)anim->frame_duration - (double)anim->elapsed;
}

Rect anim_cell(const Animation* anim, uint32_t sheet_width, Size cell)
{
    uint32_t cell_width = size_width(cell), cell_height = size_height(cell);
    // A sheet narrower than one cell, or a cell of no width, still has one
    // column; and with no frame to show, the first cell is shown.
    uint16_t columns = cell_width ? (uint16_t)(sheet_width / cell_width) : 0;
    if (columns == 0) columns = 1;
    uint8_t frame = anim->sequence && anim->index < anim->length ? anim->sequence[anim->index] : 0;
    uint32_t row = frame / columns;
    uint32_t column = frame - row * columns;
    return Rect{(float)(column * cell_width), (float)(row * cell_height), (float)cell_width,
                (float)cell_height};
}

void anim_free(Animation* anim) { free(anim); }
