// The lines of the controls card that name letter keys.
#include "game/key_hints.h"

#include "core/pool.h"
#include "game/assets.h"
#include "game/card.h"
#include "graphics/font.h"
#include "graphics/screen.h"

#include <cstdint>
#include <cstring>
#include <string>

static char labels_in_force[6] = "WASDZ";
static std::string escape_words = ": quit";

void key_hints_set_labels(const char* labels)
{
    static const char PLACES[] = "WASDZ";
    size_t given = labels ? strlen(labels) : 0;
    for (size_t i = 0; i < 5; i++) {
        char c = i < given ? labels[i] : PLACES[i];
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        labels_in_force[i] = c > ' ' && c < 127 ? c : PLACES[i];
    }
}

const char* key_hints_labels() { return labels_in_force; }

const char* key_hints_escape_word() { return escape_words.c_str() + 2; }

void key_hints_set_escape(const char* word)
{
    escape_words = std::string(": ") + (word && *word ? word : "quit");
}

static int hint;  // one per level scene

// The six texts of the three lines, each rendered once a scene and again only
// when it changes (a host may name the keys anew while a level is on), as the
// card renders its numbers: a frame only plots them.
struct RenderedText {
    std::string text;
    Canvas* canvas = nullptr;
};
static RenderedText rendered[6];

static const Canvas* rendered_text(size_t slot, const BitmapFont* font, const char* text)
{
    RenderedText& kept = rendered[slot];
    if (kept.canvas && kept.text == text) return kept.canvas;
    canvas_free(kept.canvas);
    kept.canvas = nullptr;
    kept.text = text;
    Size size = font_measure(font, text);
    if (size_width(size) == 0 || size_height(size) == 0) return nullptr;
    kept.canvas = canvas_new(size);
    font_render(font, text, kept.canvas);
    return kept.canvas;
}

// Plots a rendered text with its top-left at (left, top), the font's ink recoloured.
static void plot_text(const Canvas* canvas, float left, float top, uint32_t ink)
{
    if (!canvas) return;
    for (uint32_t row = 0; row < canvas->height; row++)
        for (uint32_t col = 0; col < canvas->width; col++) {
            uint32_t colour = canvas->pixels[col + row * canvas->width];
            if ((colour >> 24) == 0) continue;
            screen_plot(Vec3{left + (float)col, top - (float)row, CARD_LETTERING_Z},
                        colour == CARD_INK ? ink : colour);
        }
}

// One line, keys in gold then words in ink, centred on the card as the
// frame's own lines are: the last glyph's spacing is no ink.
static void draw_line(const BitmapFont* font, size_t line, const char* keys, const char* words, float top)
{
    int keys_width = (int)size_width(font_measure(font, keys));
    int words_width = (int)size_width(font_measure(font, words));
    int width = keys_width + words_width - font->spacing;
    float left = CARD_CENTRE_X - (float)(width / 2);
    plot_text(rendered_text(2 * line, font, keys), left, top, CARD_GOLD);
    plot_text(rendered_text(2 * line + 1, font, words), left + (float)keys_width, top, CARD_INK);
}

static void key_hints_draw(void*)
{
    const BitmapFont* font = game_assets.font;
    if (!font) return;
    char move[5], undo[2];
    memcpy(move, labels_in_force, 4);
    move[4] = '\0';
    undo[0] = labels_in_force[4];
    undo[1] = '\0';
    float line = (float)font->line_height;
    draw_line(font, 0, move, ": move", CARD_TOP - MOVE_LINE_GAP - line);
    draw_line(font, 1, undo, ": undo", CARD_TOP - UNDO_LINE_GAP - 2.0f * line);
    draw_line(font, 2, "Esc", escape_words.c_str(), CARD_TOP - ESCAPE_LINE_GAP - 4.0f * line);
}

// The texts go with the scene: the next one may have another font.
static void key_hints_destroy(void* object)
{
    for (RenderedText& kept : rendered) {
        canvas_free(kept.canvas);
        kept = RenderedText{};
    }
    entity_remove(object);
}

void key_hints_add()
{
    entity_add(&hint, TAG_SPRITE, nullptr, key_hints_draw, key_hints_destroy, nullptr);
}
