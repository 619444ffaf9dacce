// The halves recoloured for high contrast.
#include "game/front/contrast.h"
#include "game/state.h"

#include "core/engine.h"
#include "graphics/renderer.h"

namespace {

// The halves' own colours (the palette's oxblood, wine, heart and blush).
constexpr uint32_t OUTLINE = 0xFF280C4Eu, SHADE = 0xFF441C9Cu, BODY = 0xFF5A38E8u, LIGHT = 0xFFB09AFFu;

struct Look {
    uint32_t outline, shade, body, light;
};
constexpr Look LEFT_LOOK = {0xFF000000u, 0xFF10A0E0u, 0xFF3ADCFFu, 0xFFC0F8FFu};   // yellow
constexpr Look RIGHT_LOOK = {0xFF000000u, 0xFF80200Cu, 0xFFD84A1Eu, 0xFFFF9C6Au};  // blue

// The pictures in force: the lifetime's own and their high-contrast copies.
struct Kept {
    const Canvas* left_source = nullptr;
    const Canvas* right_source = nullptr;
    Canvas* left = nullptr;
    Canvas* right = nullptr;
};
Kept kept;

}  // namespace

Canvas* contrast_half(const Canvas* sheet, bool left)
{
    if (!sheet) return nullptr;
    const Look& look = left ? LEFT_LOOK : RIGHT_LOOK;
    Canvas* copy = canvas_new(size_make(sheet->width, sheet->height));
    for (uint32_t i = 0; i < sheet->width * sheet->height; i++) {
        uint32_t colour = sheet->pixels[i];
        if (colour == OUTLINE) colour = look.outline;
        else if (colour == SHADE) colour = look.shade;
        else if (colour == BODY) colour = look.body;
        else if (colour == LIGHT) colour = look.light;
        copy->pixels[i] = colour;
    }
    return copy;
}

void contrast_apply()
{
    GameAssets& assets = game.assets;
    // The sheets the lifetime loaded, whichever look is in force now.
    if (assets.heart_left != kept.left) kept.left_source = assets.heart_left;
    if (assets.heart_right != kept.right) kept.right_source = assets.heart_right;
    bool on = engine.settings.high_contrast;
    renderer.clear_colour = on ? CONTRAST_BOARD : NORMAL_BOARD;
    if (!on) {
        assets.heart_left = (Canvas*)kept.left_source;
        assets.heart_right = (Canvas*)kept.right_source;
        return;
    }
    canvas_free(kept.left);
    canvas_free(kept.right);
    kept.left = contrast_half(kept.left_source, true);
    kept.right = contrast_half(kept.right_source, false);
    assets.heart_left = kept.left;
    assets.heart_right = kept.right;
}
