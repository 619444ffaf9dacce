// Still image: an entity (TAG_SPRITE) that draws a canvas somebody else owns,
// centred on its position, every frame until the pool is cleared. Freeing the
// sprite leaves the canvas alone, so one canvas can back sprites of many scenes.
#pragma once

#include "graphics/screen.h"
#include "core/pool.h"
#include "core/types.h"
#include "graphics/canvas.h"

struct Sprite {
    Vec3 position;  // world centre and depth
    const Canvas* image;
};

void sprite_add(const Canvas* canvas, Vec3 position, EntityCallback update = nullptr);
void sprite_draw(void* sprite);
void sprite_free(void* sprite);
