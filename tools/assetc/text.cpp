// Text drawing over the font's glyph records.
#include "text.h"

const TextGlyph* text_glyph(const TextFont& font, char character)
{
    // Compared as a signed byte, as the game does: bytes above 127 never match.
    for (const TextGlyph& glyph : font.glyphs)
        if ((int)glyph.code == (int)(signed char)character) return &glyph;
    return nullptr;
}

uint32_t text_width(const TextFont& font, std::string_view text, int spacing)
{
    int width = 0;
    for (char c : text)
        if (const TextGlyph* glyph = text_glyph(font, c)) width += glyph->x_advance + spacing;
    return width > 0 ? (uint32_t)width : 0;
}

void text_draw(Canvas* dst, const TextFont& font, std::string_view text, int x, int y, uint32_t ink,
               uint32_t shadow, int spacing)
{
    if (!dst || !font.sheet) return;
    int pen = x;
    for (char c : text) {
        const TextGlyph* glyph = text_glyph(font, c);
        if (!glyph) continue;
        for (int row = 0; row < glyph->height; row++) {
            for (int col = 0; col < glyph->width; col++) {
                uint32_t colour = canvas_get(font.sheet, (uint16_t)(glyph->x + col), (uint16_t)(glyph->y + row));
                if (!colour_visible(colour)) continue;
                if (ink && colour == font.ink) colour = ink;
                else if (shadow && colour == font.shadow) colour = shadow;
                int dx = pen + glyph->x_offset + col;
                int dy = y + glyph->y_offset + row;
                if (dx >= 0 && dy >= 0) canvas_set(dst, (uint16_t)dx, (uint16_t)dy, colour);
            }
        }
        pen += glyph->x_advance + spacing;
    }
}

void text_draw_centred(Canvas* dst, const TextFont& font, std::string_view text, int cx, int y, uint32_t ink,
                       uint32_t shadow)
{
    // The trailing spacing is not ink: leave it out when centring.
    int width = (int)text_width(font, text) - TEXT_SPACING;
    text_draw(dst, font, text, cx - width / 2, y, ink, shadow);
}
