// Bitmap font: single-byte text drawn by copying glyph rectangles out of one
// sheet. A font is two files with one base name: the glyph table (base + ".fnt",
// 16-byte little-endian records, no header) and the sheet (base + ".px").
// font_load's caller owns the font and frees it with font_free; a missing or
// broken table gives a font with no glyphs, which measures and draws nothing.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"

#include <cstddef>
#include <cstdint>

struct Glyph {
    uint16_t code;  // the character it draws
    uint16_t x, y, width, height;  // its rectangle in the sheet, rows downward
    int16_t x_offset, y_offset;    // added to the pen where it is drawn
    int16_t x_advance;             // pen movement after it, before spacing
};

struct BitmapFont {
    uint16_t line_gap;     // line_height / 4
    uint16_t line_height;  // tallest glyph; 0 with none
    uint16_t glyph_count;
    Canvas* sheet;
    Glyph* glyphs;    // in file order
    uint8_t spacing;  // extra pixels after every glyph; the caller sets it
};

constexpr size_t GLYPH_RECORD_BYTES = 16;
// The glyph count is 16-bit: a longer table is cut to its first records.
constexpr uint32_t FONT_MAX_GLYPHS = 65535;

// Which of a font's two files is missing or malformed, for a caller that cannot
// do without it: a sheet that canvas_load could not read whole, or a table
// that is empty, ends in part of a record, or has a glyph reaching outside the
// sheet. The font is made all the same, as above.
enum class FontFault { None, Sheet, Table };

BitmapFont* font_load(const char* base, FontFault* fault = nullptr);
// The same from a glyph table in memory; the font takes ownership of sheet.
BitmapFont* font_parse(const uint8_t* table, size_t size, Canvas* sheet);
void font_free(BitmapFont* font);
// The first glyph in file order for the character. Only bytes 1 to 127 can have
// one: the character is compared as a signed byte.
const Glyph* font_find_glyph(const BitmapFont* font, char character);
// Width of the widest line (advances plus spacing), and line_height plus
// line_height + line_gap for every newline.
Size font_measure(const BitmapFont* font, const char* text);
// Draws text with its first line's pen at the canvas's top-left, over what is
// there; each line sits line_height + line_gap below the one before, so a text
// fills exactly the size font_measure gives.
void font_render(const BitmapFont* font, const char* text, Canvas* canvas);
