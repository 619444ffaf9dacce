// The .fnt glyph table, text measuring and rendering.
#include "graphics/font.h"
#include "core/bytes.h"

#include "core/files.h"

#include <cstdlib>
#include <string>


// Decodes a glyph table into a font that owns its sheet, then measures and draws text with it.
// font_load reads both files and passes them through font_parse; font_free releases the result.
// font_measure and font_render walk the text with the same lookup, advance and newline steps, so a
// change to one must be made in the other or the measured size no longer fits the drawing.
BitmapFont* font_parse(const uint8_t* table, size_t size, Canvas* sheet)
{
    BitmapFont* font = (BitmapFont*)calloc(1, sizeof(BitmapFont));
    font->sheet = sheet;
    size_t count = table ? size / GLYPH_RECORD_BYTES : 0;
    if (count > FONT_MAX_GLYPHS) count = FONT_MAX_GLYPHS;
    font->glyph_count = (uint16_t)count;
    if (count > 0) font->glyphs = (Glyph*)calloc(count, sizeof(Glyph));
    for (size_t i = 0; i < count; i++) {
        const uint8_t* record = table + i * GLYPH_RECORD_BYTES;
        Glyph& glyph = font->glyphs[i];
        glyph.code = read_u16(record);
        glyph.x = read_u16(record + 2);
        glyph.y = read_u16(record + 4);
        glyph.width = read_u16(record + 6);
        glyph.height = read_u16(record + 8);
        glyph.x_offset = (int16_t)read_u16(record + 10);
        glyph.y_offset = (int16_t)read_u16(record + 12);
        glyph.x_advance = (int16_t)read_u16(record + 14);
        if (glyph.height > font->line_height) font->line_height = glyph.height;
    }
    // Needs the final line_height, so it follows the loop; the division rounds down, a height of
    // 10 giving a gap of 2.
    font->line_gap = font->line_height / 4;
    return font;
}

static bool glyphs_inside_sheet(const BitmapFont* font)
{
    for (uint32_t i = 0; i < font->glyph_count; i++) {
        const Glyph& glyph = font->glyphs[i];
        // Touching the edge is allowed: x 120 with width 8 fits a sheet 128 wide.
        if ((uint32_t)glyph.x + glyph.width > font->sheet->width || (uint32_t)glyph.y + glyph.height > font->sheet->height)
            return false;
    }
    return true;
}

BitmapFont* font_load(const char* base, FontFault* fault)
{
    std::string path = base ? base : "";
    FileBlob* table = file_read_blob((path + ".fnt").c_str());
    bool sheet_loaded = false;
    Canvas* sheet = canvas_load((path + ".px").c_str(), &sheet_loaded);
    BitmapFont* font = font_parse(table->data, (size_t)table->size, sheet);
    if (fault) {
        // font_parse drops a partial last record silently, so it is detected here: 40 bytes give
        // two glyphs and a remainder of 8.
        bool whole_table = table->size > 0 && table->size % GLYPH_RECORD_BYTES == 0;
        if (!sheet_loaded || sheet->pixel_count == 0) {
            *fault = FontFault::Sheet;
        } else if (!whole_table || !glyphs_inside_sheet(font)) {
            *fault = FontFault::Table;
        } else {
            *fault = FontFault::None;
        }
    }
    // The glyphs were copied out of the blob, so the font does not depend on it.
    blob_free(table);
    return font;
}

void font_free(BitmapFont* font)
{
    if (!font) return;
    canvas_free(font->sheet);
    free(font->glyphs);
    free(font);
}

const Glyph* font_find_glyph(const BitmapFont* font, char character)
{
    if (!font) return nullptr;
    // Byte 0xE9 becomes -23, which no unsigned glyph code can equal.
    int code = (int8_t)character;
    for (uint32_t i = 0; i < font->glyph_count; i++)
        if (font->glyphs[i].code == code) return &font->glyphs[i];
    return nullptr;
}

Size font_measure(const BitmapFont* font, const char* text)
{
    if (!font || !text) return size_make(0, 0);
    uint32_t width = 0;
    uint32_t height = font->line_height;
    float line = 0.0f;
    for (const char* c = text; *c; c++) {
        if (*c == '\n') {
            if (line > (float)width) width = (uint32_t)line;
            line = 0.0f;
            height += font->line_height + font->line_gap;
            continue;
        }
        const Glyph* glyph = font_find_glyph(font, *c);
        // A character without a glyph takes no width, just as font_render skips it without moving
        // the pen.
        if (glyph) line += (float)(glyph->x_advance + font->spacing);
    }
    // The last line has no newline to close it, so its width is compared here.
    if (line > (float)width) width = (uint32_t)line;
    return size_make(width, height);
}

void font_render(const BitmapFont* font, const char* text, Canvas* canvas)
{
    if (!font || !text || !canvas) return;
    Vec2 pen = {0.0f, 0.0f};
    for (const char* c = text; *c; c++) {
        if (*c == '\n') {
            pen.x = 0.0f;
            pen.y += (float)(font->line_height + font->line_gap);
            continue;
        }
        const Glyph* glyph = font_find_glyph(font, *c);
        if (!glyph) continue;
        Rect source = {(float)glyph->x, (float)glyph->y, (float)glyph->width, (float)glyph->height};
        // The offsets shift only this glyph's picture; the pen itself moves by x_advance and
        // spacing alone.
        Vec2 at = {pen.x + (float)glyph->x_offset, pen.y + (float)glyph->y_offset};
        canvas_blit(canvas, font->sheet, source, at);
        pen.x += (float)(glyph->x_advance + font->spacing);
    }
}
