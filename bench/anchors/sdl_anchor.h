// The SDL anchor of the drawing benchmarks: the same pictures drawn with SDL's
// own SDL_BlitSurface onto a surface the size of the game's canvas, cleared
// first as the screen is. The only file of the project outside the hosts that
// uses SDL, and only to measure against it; SDL types stay behind this header.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"

#include <cstdint>
#include <vector>

struct SdlTarget {
    void* surface;  // SDL_Surface
    uint32_t width, height;
};

// One blit: a rectangle of a picture (an SDL copy of the canvas, made once per
// canvas) to a place on the target.
struct SdlSprite {
    void* sheet;  // SDL_Surface
    int source_x, source_y, w, h;
    int x, y;
};

SdlTarget sdl_target_new(uint32_t width, uint32_t height);
void sdl_target_free(SdlTarget target);
// Placed as draw_image and draw_cell place them on a canvas of the target's size.
SdlSprite sdl_sprite_image(const SdlTarget& target, const Canvas* image, Vec3 pos);
SdlSprite sdl_sprite_cell(const SdlTarget& target, const Canvas* sheet, Vec3 pos, Rect cell);
// Frees the SDL copies of the pictures.
void sdl_sprites_free(std::vector<SdlSprite>& sprites);
// Clears the target, then blits every sprite in order, blending by alpha as
// SDL draws sprites with an alpha channel.
void sdl_target_draw(const SdlTarget& target, const std::vector<SdlSprite>& sprites);
