// The lines of the controls card that name letter keys.
#include "game/front/key_hints.h"
#include "game/state.h"

#include "core/pool.h"
#include "game/assets.h"
#include "game/front/card.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "scene/image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// The three lines as one picture, made when the scene starts and again only
// when a line changes (a host may name the keys anew while a level is on): a
// frame draws it as any other picture, with no text work.
struct KeyHints {
    Sprite sprite;      // first, so the entity reads as a still image
    std::string lines;  // what the picture holds, all three lines
    Canvas* picture;
};
static KeyHints hints;

struct HintText {
    const char* text;
    float left, top;  // world coordinates of its top-left pixel
    uint32_t ink;     // the colour the font's own ink is drawn in
};

// Every visible pixel of the rendered text into the picture, at (col, row),
// the font's ink recoloured.
static void copy_text(Canvas* picture, const Canvas* text, uint32_t col, uint32_t row, uint32_t ink)
{
    for (uint32_t y = 0; y < text->height; y++)
        for (uint32_t x = 0; x < text->width; x++) {
            uint32_t colour = text->pixels[x + y * text->width];
            if (!colour_visible(colour)) continue;
            picture->pixels[(col + x) + (row + y) * picture->width] = colour == CARD_INK ? ink : colour;
        }
}

static void render(const BitmapFont* font, const char* move, const char* undo)
{
    canvas_free(hints.picture);
    hints.picture = nullptr;
    hints.sprite.image = nullptr;
    // One line, keys in gold then words in ink, centred on the card as the
    // frame's own lines are: the last glyph's spacing is no ink.
    std::vector<HintText> texts;
    auto line = [&](const char* keys, const char* words, float top) {
        int keys_width = (int)size_width(font_measure(font, keys));
        int words_width = (int)size_width(font_measure(font, words));
        int width = keys_width + words_width - font->spacing;
        float left = CARD_CENTRE_X - (float)(width / 2);
        texts.push_back(HintText{keys, left, top, CARD_GOLD});
        texts.push_back(HintText{words, left + (float)keys_width, top, CARD_INK});
    };
    float height = (float)font->line_height;
    line(move, ": move", CARD_TOP - MOVE_LINE_GAP - height);
    line(undo, ": undo", CARD_TOP - UNDO_LINE_GAP - 2.0f * height);
    line("Esc", escape_words.c_str(), CARD_TOP - ESCAPE_LINE_GAP - 4.0f * height);

    std::vector<Canvas*> rendered;
    bool any = false;
    float left = 0, right = 0, top = 0, bottom = 0;
    for (const HintText& text : texts) {
        Size size = font_measure(font, text.text);
        Canvas* canvas = nullptr;
        if (size_width(size) > 0 && size_height(size) > 0) {
            canvas = canvas_new(size);
            font_render(font, text.text, canvas);
            float text_right = text.left + (float)canvas->width, text_bottom = text.top - (float)canvas->height;
            left = any ? std::min(left, text.left) : text.left;
            right = any ? std::max(right, text_right) : text_right;
            top = any ? std::max(top, text.top) : text.top;
            bottom = any ? std::min(bottom, text_bottom) : text_bottom;
            any = true;
        }
        rendered.push_back(canvas);
    }
    if (right > left && top > bottom) {
        hints.picture = canvas_new(size_make((uint32_t)(right - left), (uint32_t)(top - bottom)));
        for (size_t k = 0; k < texts.size(); k++)
            if (rendered[k])
                copy_text(hints.picture, rendered[k], (uint32_t)(texts[k].left - left), (uint32_t)(top - texts[k].top),
                          texts[k].ink);
        // Placed so that its top-left pixel lands on (left, top), as the image
        // drawing halves a size.
        hints.sprite.position = Vec3{left + (float)(hints.picture->width >> 1),
                                     top - (float)(hints.picture->height >> 1), CARD_LETTERING_Z};
        hints.sprite.image = hints.picture;
    }
    for (Canvas* canvas : rendered) canvas_free(canvas);
}

static void key_hints_draw(void* object)
{
    const BitmapFont* font = game.assets.font;
    if (!font) return;
    char move[5], undo[2];
    memcpy(move, labels_in_force, 4);
    move[4] = '\0';
    undo[0] = labels_in_force[4];
    undo[1] = '\0';
    std::string lines = std::string(move) + "\n" + undo + "\n" + escape_words;
    if (lines != hints.lines) {
        hints.lines = lines;
        render(font, move, undo);
    }
    if (hints.sprite.image) sprite_draw(object);
}

// The picture goes with the scene: the next one may have another font.
static void key_hints_destroy(void* object)
{
    canvas_free(hints.picture);
    hints = KeyHints{};
    entity_remove(object);
}

void key_hints_add()
{
    canvas_free(hints.picture);
    hints = KeyHints{};
    entity_add(&hints, TAG_SPRITE, nullptr, key_hints_draw, key_hints_destroy);
}
