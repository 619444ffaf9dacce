// The muted mark.
#include "game/front/mute_mark.h"

#include "core/pool.h"
#include "core/settings.h"
#include "game/front/card.h"
#include "graphics/screen.h"
#include "scene/image.h"

#include <cstdint>

// 9 x 6 cells: a speaker on the left, a cross on the right. 'g' gold, 'w' light,
// the palette of the card's own lettering.
static const char* const MARK[] = {
    "...g.....",
    "..gg.w.w.",
    "gggg..w..",
    "gggg.w.w.",
    "..gg.....",
    "...g.....",
};
// The top-left cell in world coordinates: right of the level's name on the left
// card, clear of the heart and the moves panel.
constexpr float MARK_LEFT = -71.0f;
constexpr float MARK_TOP = -4.0f;

// Drawn as a still image, the picture made once a scene; no image while the
// sound is on.
struct MuteMark {
    Sprite sprite;  // first, so the entity reads as a still image
    Canvas* picture;
};
static MuteMark mark;

static Canvas* mark_picture()
{
    Canvas* picture = canvas_new(size_make(9, 6));
    for (uint32_t row = 0; row < 6; row++)
        for (uint32_t col = 0; MARK[row][col]; col++) {
            char cell = MARK[row][col];
            if (cell != '.') picture->pixels[col + row * 9] = cell == 'g' ? CARD_GOLD : CARD_INK;
        }
    return picture;
}

static void mute_mark_draw(void* object)
{
    mark.sprite.image = engine.settings.muted ? mark.picture : nullptr;
    if (mark.sprite.image) sprite_draw(object);
}

static void mute_mark_destroy(void* object)
{
    canvas_free(mark.picture);
    mark = MuteMark{};
    entity_remove(object);
}

void mute_mark_add()
{
    canvas_free(mark.picture);
    mark.picture = mark_picture();
    // Its top-left pixel on (MARK_LEFT, MARK_TOP), as the image drawing halves a size.
    mark.sprite = Sprite{Vec3{MARK_LEFT + (float)(9 >> 1), MARK_TOP - (float)(6 >> 1), CARD_LETTERING_Z}, nullptr};
    entity_add(&mark, TAG_SPRITE, nullptr, mute_mark_draw, mute_mark_destroy);
}
