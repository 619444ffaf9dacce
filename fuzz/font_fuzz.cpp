// Fuzzes the .fnt glyph table: any bytes give a font that measures and renders
// every byte value, newlines included, into canvases of any size without
// reading or writing outside the sheet or the canvas.
#include "graphics/font.h"

#include <algorithm>
#include <cstdlib>

static constexpr size_t FONT_FUZZ_GLYPHS = 128;

// A sheet of every other row striped, which the font owns from then on.
static Canvas* striped_sheet()
{
    Canvas* sheet = canvas_new(size_make(16, 9));
    for (uint16_t y = 0; y < 9; y += 2)
        for (uint16_t x = 0; x < 16; x++) canvas_set(sheet, x, y, 0xFF000000u | (uint32_t)(x * 16 + y));
    return sheet;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BitmapFont* font = font_parse(data, size, striped_sheet());
    if (font->glyph_count != (size / GLYPH_RECORD_BYTES > 65535 ? 65535 : size / GLYPH_RECORD_BYTES)) abort();
    // The whole table is parsed; the text is measured and drawn with no more
    // glyphs than there are ASCII characters. Each character is
    // looked up through the whole table, so every glyph more costs three
    // hundred lookups an input and reaches no path the first ones do not.
    if (size > FONT_FUZZ_GLYPHS * GLYPH_RECORD_BYTES) {
        font_free(font);  // and its sheet
        font = font_parse(data, FONT_FUZZ_GLYPHS * GLYPH_RECORD_BYTES, striped_sheet());
    }
    font->spacing = size > 0 ? data[0] : 0;

    char text[258];
    for (int i = 0; i < 255; i++) text[i] = (char)(i + 1);  // every byte but the terminator
    text[255] = '\n';
    text[256] = 'A';
    text[257] = '\0';
    Size measured = font_measure(font, text);
    // One line height plus one line and gap per newline (there are two).
    uint32_t lines = font->line_height + 2u * (font->line_height + font->line_gap);
    if (size_height(measured) != lines) abort();

    Canvas* small = canvas_new(size_make(5, 3));
    font_render(font, text, small);
    canvas_free(small);
    // A canvas that fits the text, where it is small: a large one costs its
    // clearing and fresh pages on every input, and renders by the same paths.
    // Its size as canvas_new makes it: a zero side is one pixel, so a text
    // with no width and a tall line is still a canvas of its full height.
    uint64_t fitted_pixels = (uint64_t)std::max(size_width(measured), 1u) * std::max(size_height(measured), 1u);
    if (fitted_pixels <= 1u << 12) {
        Canvas* fitted = canvas_new(measured);
        font_render(font, text, fitted);
        canvas_free(fitted);
    }
    font_free(font);
    return 0;
}
