// The muted mark.
#include "game/mute_mark.h"

#include "core/pool.h"
#include "core/settings.h"
#include "game/card.h"
#include "graphics/screen.h"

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

static int mark;  // one per level scene; the record owns nothing

static void mute_mark_draw(void*)
{
    if (!settings.muted) return;
    for (int row = 0; row < 6; row++)
        for (int col = 0; MARK[row][col]; col++) {
            char cell = MARK[row][col];
            if (cell == '.') continue;
            screen_plot(Vec3{MARK_LEFT + (float)col, MARK_TOP - (float)row, CARD_LETTERING_Z},
                        cell == 'g' ? CARD_GOLD : CARD_INK);
        }
}

static void mute_mark_destroy(void* object) { entity_remove(object); }

void mute_mark_add()
{
    entity_add(&mark, TAG_SPRITE, nullptr, mute_mark_draw, mute_mark_destroy, nullptr);
}
