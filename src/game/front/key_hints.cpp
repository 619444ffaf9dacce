// The controls card's lines.
#include "game/front/key_hints.h"
#include "game/state.h"

#include "core/pool.h"
#include "core/settings.h"
#include "game/assets.h"
#include "game/front/card.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "scene/image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

static char labels_in_force[6] = "WASDZ";
static std::string escape_word = "quit";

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

std::string key_hints_key_label(uint8_t code)
{
    // The codes of the W A S D and Z places are the keys in those places,
    // whatever their caps say (platform/keyboard.h).
    static const char PLACES[] = "WASDZ";
    for (int i = 0; i < 5; i++)
        if (code == (uint8_t)PLACES[i]) return std::string(1, labels_in_force[i]);
    return key_code_name(code);
}

std::string key_hints_move_label()
{
    std::string label;
    for (KeyCommand command : {KEYCMD_UP, KEYCMD_LEFT, KEYCMD_DOWN, KEYCMD_RIGHT})
        label += key_hints_key_label(settings_command_key(command));
    return label;
}

const char* key_hints_escape_word() { return escape_word.c_str(); }

void key_hints_set_escape(const char* word) { escape_word = word && *word ? word : "quit"; }

static CardKey command_key(KeyCommand command, const char* words)
{
    return CardKey{CardKey::Command, command, "", words};
}

std::vector<CardKey> key_hints_level_keys()
{
    return {
        CardKey{CardKey::Moves, KEYCMD_COUNT, "", ": move"},
        command_key(KEYCMD_UNDO, ": undo"),
        command_key(KEYCMD_REDO, ": redo"),
        command_key(KEYCMD_HINT, ": hint"),
        command_key(KEYCMD_RESTART, ": restart"),
        command_key(KEYCMD_MENU, ": menu"),
        command_key(KEYCMD_MUTE, ": sound"),
        command_key(KEYCMD_WINDOW, ": window"),
        command_key(KEYCMD_COPY, ": copy"),
        CardKey{CardKey::Escape, KEYCMD_COUNT, "", ""},
    };
}

std::vector<CardKey> key_hints_menu_keys()
{
    return {
        CardKey{CardKey::Moves, KEYCMD_COUNT, "", ": choose"},
        command_key(KEYCMD_MENU, ": take"),
        CardKey{CardKey::Label, KEYCMD_COUNT, key_code_name(KEY_BACKSPACE), ": back"},
        command_key(KEYCMD_MUTE, ": sound"),
        command_key(KEYCMD_WINDOW, ": window"),
        CardKey{CardKey::Escape, KEYCMD_COUNT, "", ""},
    };
}

// The keys the card shows; a level's until a scene says.
static std::vector<CardKey> scene_keys = key_hints_level_keys();

void key_hints_show(const std::vector<CardKey>& keys) { scene_keys = keys; }

static std::pair<std::string, std::string> card_line(const CardKey& key)
{
    switch (key.kind) {
    case CardKey::Command: return {key_hints_key_label(settings_command_key(key.command)), key.words};
    case CardKey::Moves: return {key_hints_move_label(), key.words};
    case CardKey::Escape: return {"Esc", ": " + escape_word};
    case CardKey::Label: break;
    }
    return {key.label, key.words};
}

std::vector<std::string> key_hints_card_lines()
{
    std::vector<std::string> lines;
    for (const CardKey& key : scene_keys) {
        auto [keys, words] = card_line(key);
        lines.push_back(keys + words);
    }
    return lines;
}

// The lines as one picture, made when the scene starts and again only when a
// line changes (a host may name the keys anew, the player may choose
// another): a frame draws it as any other picture, with no text work.
struct KeyHints {
    Sprite sprite;      // first, so the entity reads as a still image
    std::string lines;  // what the picture holds
    Canvas* picture;
};
static KeyHints hints;

struct HintText {
    std::string text;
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
            uint32_t px = col + x, py = row + y;
            if (px >= picture->width || py >= picture->height) continue;
            picture->pixels[px + py * picture->width] = colour == CARD_INK ? ink : colour;
        }
}

// The lines share the card's height, no closer than the font allows: the
// first line's top and the pitch from one line to the next.
struct CardLayout {
    float first_top, pitch;
};

static CardLayout layout(const BitmapFont* font)
{
    float count = (float)scene_keys.size();
    float pitch = (float)font->line_height + 1.0f;
    float room = CARD_HEIGHT - 2.0f * CARD_FIRST_LINE_GAP;
    if (count * pitch > room) pitch = (float)font->line_height;
    if (count * pitch > room && count > 0) pitch = std::max(7.0f, (float)(int)(room / count));
    float first_top = CARD_TOP - CARD_FIRST_LINE_GAP - std::max(0.0f, (room - count * pitch) / 2.0f);
    return CardLayout{std::floor(first_top), pitch};
}

int key_hints_line_at(float x, float y)
{
    const BitmapFont* font = game.assets.font;
    if (!font || scene_keys.empty() || std::fabs(x - CARD_CENTRE_X) > CARD_HALF_WIDTH) return -1;
    CardLayout card = layout(font);
    float below_first = card.first_top - y;
    if (below_first < 0) return -1;
    size_t line = (size_t)(below_first / card.pitch);
    return line < scene_keys.size() ? (int)line : -1;
}

bool key_hints_line_span(size_t line, float& top, float& bottom)
{
    const BitmapFont* font = game.assets.font;
    if (!font || line >= scene_keys.size()) return false;
    CardLayout card = layout(font);
    top = card.first_top - (float)line * card.pitch;
    bottom = top - card.pitch;
    return true;
}

static void render(const BitmapFont* font)
{
    canvas_free(hints.picture);
    hints.picture = nullptr;
    hints.sprite.image = nullptr;
    // A line each, keys in gold then words in ink, centred on the card as
    // the frame's own lettering is: the last glyph's spacing is no ink.
    std::vector<HintText> texts;
    CardLayout card = layout(font);
    float top = card.first_top, pitch = card.pitch;
    for (const CardKey& key : scene_keys) {
        auto [keys, words] = card_line(key);
        int keys_width = (int)size_width(font_measure(font, keys.c_str()));
        int words_width = (int)size_width(font_measure(font, words.c_str()));
        int width = keys_width + words_width - font->spacing;
        float left = CARD_CENTRE_X - (float)(width / 2);
        texts.push_back(HintText{keys, left, top, CARD_GOLD});
        texts.push_back(HintText{words, left + (float)keys_width, top, CARD_INK});
        top -= pitch;
    }

    std::vector<Canvas*> rendered;
    bool any = false;
    float left = 0, right = 0, top_edge = 0, bottom = 0;
    for (const HintText& text : texts) {
        Size size = font_measure(font, text.text.c_str());
        Canvas* canvas = nullptr;
        if (size_width(size) > 0 && size_height(size) > 0) {
            canvas = canvas_new(size);
            font_render(font, text.text.c_str(), canvas);
            float text_right = text.left + (float)canvas->width, text_bottom = text.top - (float)canvas->height;
            left = any ? std::min(left, text.left) : text.left;
            right = any ? std::max(right, text_right) : text_right;
            top_edge = any ? std::max(top_edge, text.top) : text.top;
            bottom = any ? std::min(bottom, text_bottom) : text_bottom;
            any = true;
        }
        rendered.push_back(canvas);
    }
    if (right > left && top_edge > bottom) {
        hints.picture = canvas_new(size_make((uint32_t)(right - left), (uint32_t)(top_edge - bottom)));
        for (size_t k = 0; k < texts.size(); k++)
            if (rendered[k])
                copy_text(hints.picture, rendered[k], (uint32_t)(texts[k].left - left),
                          (uint32_t)(top_edge - texts[k].top), texts[k].ink);
        // Placed so that its top-left pixel lands on (left, top), as the image
        // drawing halves a size.
        hints.sprite.position = Vec3{left + (float)(hints.picture->width >> 1),
                                     top_edge - (float)(hints.picture->height >> 1), CARD_LETTERING_Z};
        hints.sprite.image = hints.picture;
    }
    for (Canvas* canvas : rendered) canvas_free(canvas);
}

static void key_hints_draw(void* object)
{
    const BitmapFont* font = game.assets.font;
    if (!font) return;
    std::string lines;
    for (const std::string& line : key_hints_card_lines()) lines += line + "\n";
    if (lines != hints.lines) {
        hints.lines = lines;
        render(font);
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
