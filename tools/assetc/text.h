// Text in the pictures that carry words (the board frame, the videos, the
// contact sheet), set with the game's own font code (graphics/font.h), so what
// the tools draw is what the game draws. All this adds is placing a line on a
// picture and swapping the sheet's two colours for others.
#pragma once

#include "graphics/canvas.h"
#include "graphics/font.h"

#include <cstdint>
#include <string>

// The game's font, with the spacing the game sets (1 pixel), and the colours
// its sheet draws letters and their drop shadow in.
struct TextFont {
    BitmapFont* font = nullptr;
    uint32_t ink = 0;
    uint32_t shadow = 0;
};

constexpr uint8_t TEXT_SPACING = 1;

// The font from its glyph table bytes and sheet (taken over), spaced as the
// game spaces it.
TextFont text_font(const uint8_t* table, size_t size, Canvas* sheet, uint32_t ink, uint32_t shadow);
void text_font_free(TextFont& font);

// Width of one line of text, spacing after every glyph included, as the game
// measures it.
uint32_t text_width(const TextFont& font, const std::string& text);
// Draws one line with its top-left at (x, y), letters in ink and their shadow in
// shadow (0 keeps the sheet's own colours).
void text_draw(Canvas* dst, const TextFont& font, const std::string& text, int x, int y, uint32_t ink = 0,
               uint32_t shadow = 0);
// The same, centred on column cx.
void text_draw_centred(Canvas* dst, const TextFont& font, const std::string& text, int cx, int y,
                       uint32_t ink = 0, uint32_t shadow = 0);
