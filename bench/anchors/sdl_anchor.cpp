// SDL_BlitSurface drawing the game's pictures, for the benchmarks.
#include "sdl_anchor.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <map>

// Bytes R, G, B, A in memory, as a canvas holds them.
constexpr Uint32 CANVAS_FORMAT = SDL_PIXELFORMAT_RGBA32;

// Keyed by the canvas's address, with the pixels copied at first use. Sprites can therefore be
// drawn after their canvas is gone, but later changes to a canvas don't show until
// sdl_sprites_free empties the map.
static std::map<const Canvas*, SDL_Surface*> copies;

static SDL_Surface* copy_of(const Canvas* canvas)
{
    auto found = copies.find(canvas);
    if (found != copies.end()) return found->second;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, (int)canvas->width, (int)canvas->height, 32, CANVAS_FORMAT);
    // Row by row, because SDL may pad a surface's rows: pitch counts bytes, while the canvas steps
    // by width in pixels.
    for (uint32_t row = 0; row < canvas->height; row++)
        memcpy((uint8_t*)surface->pixels + (size_t)row * surface->pitch, canvas->pixels + (size_t)row * canvas->width,
               (size_t)canvas->width * 4);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    copies[canvas] = surface;
    return surface;
}

SdlTarget sdl_target_new(uint32_t width, uint32_t height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, (int)width, (int)height, 32, CANVAS_FORMAT);
    return SdlTarget{surface, width, height};
}

void sdl_target_free(SdlTarget target) { SDL_FreeSurface((SDL_Surface*)target.surface); }

SdlSprite sdl_sprite_image(const SdlTarget& target, const Canvas* image, Vec3 pos)
{
    // World y points up from the target's centre and surface y points down. Halves are whole
    // pixels here: an 11 wide image at x 0 on a 274 wide target starts at 137 - 5 = 132.
    float left = (float)(target.width >> 1) + pos.x - (float)(image->width >> 1);
    float top = (float)(target.height >> 1) - (pos.y + (float)(image->height >> 1));
    // Floor, not a plain cast, so that -0.5 goes to -1 rather than 0.
    return SdlSprite{copy_of(image), 0, 0, (int)image->width, (int)image->height, (int)std::floor(left),
                     (int)std::floor(top)};
}

SdlSprite sdl_sprite_cell(const SdlTarget& target, const Canvas* sheet, Vec3 pos, Rect cell)
{
    // Unlike an image, a cell keeps its half pixel until the floor: 11 wide at x 0 on 274 gives
    // 131.5, so 131.
    float left = (float)(target.width >> 1) + pos.x - cell.w / 2.0f;
    float top = (float)(target.height >> 1) - (pos.y + cell.h / 2.0f);
    return SdlSprite{copy_of(sheet), (int)cell.x, (int)cell.y, (int)cell.w, (int)cell.h, (int)std::floor(left),
                     (int)std::floor(top)};
}

void sdl_sprites_free(std::vector<SdlSprite>& sprites)
{
    // Frees every copy, so sprites held in any other list dangle too.
    for (auto& [canvas, surface] : copies) SDL_FreeSurface(surface);
    copies.clear();
    sprites.clear();
}

void sdl_target_draw(const SdlTarget& target, const std::vector<SdlSprite>& sprites)
{
    SDL_Surface* surface = (SDL_Surface*)target.surface;
    SDL_FillRect(surface, nullptr, 0);
    for (const SdlSprite& s : sprites) {
        SDL_Rect from = {s.source_x, s.source_y, s.w, s.h};
        // SDL_BlitSurface writes the clipped rectangle back into its destination, hence a fresh
        // one per sprite.
        SDL_Rect to = {s.x, s.y, s.w, s.h};
        SDL_BlitSurface((SDL_Surface*)s.sheet, &from, surface, &to);
    }
}
