// Still images.
#include "scene/image.h"

#include "graphics/screen.h"

#include <cstdlib>

void sprite_add(const Canvas* canvas, Vec3 position, EntityCallback update)
{
    Sprite* sprite = (Sprite*)calloc(1, sizeof(Sprite));
    sprite->position = position;
    // Only the pointer is kept, so the owner must not free the canvas while a sprite in the pool
    // can still be drawn with it.
    sprite->image = canvas;
    entity_add(sprite, TAG_SPRITE, update, sprite_draw, sprite_free);
}

void sprite_draw(void* object)
{
    const Sprite* sprite = (const Sprite*)object;
    draw_image(sprite->image, sprite->position);
}

void sprite_free(void* sprite) { entity_free(sprite); }
