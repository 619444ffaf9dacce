// The movement hint on the controls card.
#include "game/key_hints.h"

#include "core/pool.h"
#include "game/assets.h"
#include "graphics/font.h"
#include "graphics/screen.h"

#include <cstdint>
#include <cstring>

static char move_labels[5] = "WASD";

// The card's lettering: the keys in gold, the words in the font's own light ink.
constexpr uint32_t INK = 0xFFFCEEF4u;
constexpr uint32_t GOLD = 0xFF5AC4F4u;
// The controls card is centred at x = 90; its second line starts 8 pixels and
// one line below the card's top edge at y = 44.
constexpr float CARD_CENTRE_X = 90.0f;
constexpr float CARD_TOP = 44.0f;
constexpr float FIRST_LINE = 8.0f;
constexpr float HINT_Z = 50.0f;

void key_hints_set_move_labels(const char* labels)
{
    static const char PLACES[] = "WASD";
    for (int i = 0; i < 4; i++) {
        char c = labels && (size_t)i < strlen(labels) ? labels[i] : PLACES[i];
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        move_labels[i] = c > ' ' && c < 127 ? c : PLACES[i];
    }
}

const char* key_hints_move_labels() { return move_labels; }

static int hint;  // one per level scene; the record owns nothing

// Plots a text with its top-left at (left, top), the font's ink recoloured.
static void plot_text(const BitmapFont* font, const char* text, float left, float top, uint32_t ink)
{
    Size size = font_measure(font, text);
    if (size_width(size) == 0 || size_height(size) == 0) return;
    Canvas* canvas = canvas_new(size);
    font_render(font, text, canvas);
    for (uint32_t row = 0; row < canvas->height; row++)
        for (uint32_t col = 0; col < canvas->width; col++) {
            uint32_t colour = canvas->pixels[col + row * canvas->width];
            if ((colour >> 24) == 0) continue;
            screen_plot(Vec3{left + (float)col, top - (float)row, HINT_Z}, colour == INK ? ink : colour);
        }
    canvas_free(canvas);
}

static void key_hints_draw(void*)
{
    const BitmapFont* font = game_assets.font;
    if (!font) return;
    const char* words = ": move";
    int keys_width = (int)size_width(font_measure(font, move_labels));
    int words_width = (int)size_width(font_measure(font, words));
    // Centred as the frame's own lines are: the last glyph's spacing is no ink.
    int width = keys_width + words_width - font->spacing;
    float left = CARD_CENTRE_X - (float)(width / 2);
    float top = CARD_TOP - FIRST_LINE - (float)font->line_height;
    plot_text(font, move_labels, left, top, GOLD);
    plot_text(font, words, left + (float)keys_width, top, INK);
}

static void key_hints_destroy(void* object) { entity_remove(object); }

void key_hints_add()
{
    entity_add(&hint, TAG_SPRITE, nullptr, key_hints_draw, key_hints_destroy, nullptr);
}
