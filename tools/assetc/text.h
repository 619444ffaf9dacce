// Text drawn with the game's own font, for the pictures that carry words (the
// board frame, the videos, the contact sheet). The glyphs are the records the
// game reads from normal.fnt, so what the tools draw is what the game draws:
// a glyph's rectangle copied from the sheet at pen + offset, the pen then moving
// by its advance plus the spacing the game sets (1 pixel).
#pragma once

#include "graphics/canvas.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct TextGlyph {
    uint16_t code;
    uint16_t x, y, width, height;
    int16_t x_offset, y_offset, x_advance;
};

struct TextFont {
    Canvas* sheet = nullptr;
    std::vector<TextGlyph> glyphs;
    uint16_t line_height = 0;
    uint32_t ink = 0;     // the sheet's letter colour, which text_draw may swap
    uint32_t shadow = 0;  // the sheet's drop-shadow colour, likewise
};

constexpr int TEXT_SPACING = 1;

const TextGlyph* text_glyph(const TextFont& font, char character);
// Width of one line of text, spacing after every glyph included, as the game measures it.
uint32_t text_width(const TextFont& font, std::string_view text, int spacing = TEXT_SPACING);
// Draws one line with its top-left at (x, y), letters in ink and their shadow in
// shadow (0 keeps the sheet's own colours).
void text_draw(Canvas* dst, const TextFont& font, std::string_view text, int x, int y, uint32_t ink = 0,
               uint32_t shadow = 0, int spacing = TEXT_SPACING);
// The same, centred on column cx.
void text_draw_centred(Canvas* dst, const TextFont& font, std::string_view text, int cx, int y,
                       uint32_t ink = 0, uint32_t shadow = 0);
