// A line of text set by the game's font code, recoloured and placed.
#include "text.h"

// Sets a string with the font into a scratch canvas, swaps the sheet's two colours there and blits
// the result, so the sheet itself is never changed. Drawing, width and centring share one measure.
TextFont text_font(const uint8_t* table, size_t size, Canvas* sheet, uint32_t ink, uint32_t shadow)
{
    TextFont text;
    text.font = font_parse(table, size, sheet);
    text.font->spacing = TEXT_SPACING;
    text.ink = ink;
    text.shadow = shadow;
    return text;
}

void text_font_free(TextFont& font)
{
    font_free(font.font);
    // Clears the freed pointer too, so a later text_draw with this font returns at its first
    // check.
    font = TextFont{};
}

uint32_t text_width(const TextFont& font, const std::string& text)
{
    return size_width(font_measure(font.font, text.c_str()));
}

void text_draw(Canvas* dst, const TextFont& font, const std::string& text, int x, int y, uint32_t ink,
               uint32_t shadow)
{
    if (!dst || !font.font) return;
    Size size = font_measure(font.font, text.c_str());
    if (size_width(size) == 0 || size_height(size) == 0) return;
    Canvas* line = canvas_new(size);
    font_render(font.font, text.c_str(), line);
    for (uint32_t i = 0; i < line->pixel_count; i++) {
        uint32_t& colour = line->pixels[i];
        if (!colour_visible(colour)) continue;
        // The else matters when the new ink equals the sheet's shadow colour: a letter pixel just
        // recoloured must not be swapped again.
        if (ink && colour == font.ink) colour = ink;
        else if (shadow && colour == font.shadow) colour = shadow;
    }
    Rect whole = {0.0f, 0.0f, (float)line->width, (float)line->height};
    canvas_blit(dst, line, whole, Vec2{(float)x, (float)y});
    canvas_free(line);
}

void text_draw_centred(Canvas* dst, const TextFont& font, const std::string& text, int cx, int y, uint32_t ink,
                       uint32_t shadow)
{
    // The trailing spacing is not ink: leave it out when centring.
    int width = (int)text_width(font, text) - TEXT_SPACING;
    // A measured width of 41 leaves 40, so cx 128 starts the line at 108.
    text_draw(dst, font, text, cx - width / 2, y, ink, shadow);
}
