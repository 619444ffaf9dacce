// The font step: the typed glyph sheet becomes the game's glyph table (.fnt)
// and glyph sheet (.px), and the font the later steps write with.
#include "content.h"
#include "core/bytes.h"
#include "steps.h"

#include <sstream>

namespace {

// Parses the glyph source line by line into a list of glyphs, checks the whole list, then paints
// each glyph into a grid cell and records where it lies. The checks come first and stop at the
// first fault, so a bad source writes neither output file and leaves build.font as it was. Table
// and sheet are filled in the same loop from the same cell positions, which keeps them in step,
// and both then make the new font.
constexpr int SHEET_COLUMNS = 16;

struct SourceGlyph {
    char code;
    std::vector<std::string> rows;
};

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

}  // namespace

void build_font(ContentBuild& build)
{
    const std::string source = "fonts/normal.txt";
    std::string text = content_read_text(build, source);
    if (text.empty()) return;

    int height = 0;
    char ink_key = 0, shadow_key = 0;
    std::vector<SourceGlyph> glyphs;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures the line counter by reference, so a message names the line last read, including one
    // inside a glyph's rows.
    auto fail = [&](const std::string& message) { content_fail(build, source + ": line " + std::to_string(number) + ": " + message); };

    while (std::getline(lines, line)) {
        number++;
        std::string_view view = trim(line);
        if (view.empty() || view.front() == '#') continue;
        std::istringstream words{std::string(view)};
        std::string word;
        words >> word;
        if (word == "height") {
            words >> height;
        } else if (word == "ink") {
            words >> ink_key;
        } else if (word == "shadow") {
            words >> shadow_key;
        } else if (word == "glyph") {
            // The name is copied out because the row loop below reads into the same line buffer
            // that view points into.
            std::string name = std::string(trim(view.substr(5)));
            if (height <= 0) return fail("height must come before the first glyph");
            // A real space would be trimmed away to nothing, so it has to be spelled as a word.
            if (name != "space" && name.size() != 1) return fail("glyph needs one character or \"space\"");
            SourceGlyph glyph{name == "space" ? ' ' : name[0], {}};
            // The rows are taken as they stand: a row may well begin with '#'.
            for (int r = 0; r < height; r++) {
                if (!std::getline(lines, line)) return fail("glyph '" + name + "' is cut short");
                number++;
                std::string row(trim(line));
                if (row.empty() || row.find_first_not_of("#.") != std::string::npos)
                    return fail("glyph rows are '#' and '.' only");
                if (!glyph.rows.empty() && row.size() != glyph.rows[0].size())
                    return fail("glyph '" + name + "' has rows of different widths");
                glyph.rows.push_back(row);
            }
            for (const SourceGlyph& other : glyphs)
                if (other.code == glyph.code) return fail("glyph '" + name + "' is given twice");
            glyphs.push_back(glyph);
        } else {
            return fail("expected height, ink, shadow or glyph; got \"" + word + "\"");
        }
    }
    if (!build.palette.count(ink_key) || !build.palette.count(shadow_key))
        return content_fail(build, source + ": ink and shadow must be palette keys");
    // Demands all 95 printable ASCII characters, 32 to 126. It also means the list is not empty
    // from here on; characters outside the range are kept as extras.
    for (int c = 32; c < 127; c++) {
        bool found = false;
        for (const SourceGlyph& glyph : glyphs) found = found || glyph.code == (char)c;
        if (!found) return content_fail(build, source + ": no glyph for '" + std::string(1, (char)c) + "'");
    }

    // Every glyph gets a cell one row taller than its rows, for the shadow below.
    int cell_w = 1, cell_h = height + 1;
    // The extra column keeps neighbouring glyphs apart on the sheet: a widest glyph of 5 gives
    // cells 6 wide and a sheet of 96.
    for (const SourceGlyph& glyph : glyphs) cell_w = std::max(cell_w, (int)glyph.rows[0].size() + 1);
    // Rounds up so that a part-filled last row still gets its space: 95 glyphs give (95 + 15) / 16
    // = 6 rows.
    int sheet_rows = ((int)glyphs.size() + SHEET_COLUMNS - 1) / SHEET_COLUMNS;

    Canvas* sheet = canvas_new(size_make(SHEET_COLUMNS * cell_w, sheet_rows * cell_h));
    const uint32_t ink = palette_colour(build.palette, ink_key);
    const uint32_t shadow = palette_colour(build.palette, shadow_key);

    std::vector<uint8_t> table;
    for (size_t i = 0; i < glyphs.size(); i++) {
        const SourceGlyph& source_glyph = glyphs[i];
        int width = (int)source_glyph.rows[0].size();
        // Cells fill left to right, then down: glyph 17 has column 1 and row 1, so it starts at
        // (cell_w, cell_h).
        int x0 = (int)(i % SHEET_COLUMNS) * cell_w, y0 = (int)(i / SHEET_COLUMNS) * cell_h;
        // Answers false outside the glyph's rows, because the loop below asks about row -1 and
        // about row height.
        auto inked = [&](int col, int row) {
            return row >= 0 && row < height && source_glyph.rows[row][col] == '#';
        };
        for (int row = 0; row <= height; row++)
            for (int col = 0; col < width; col++) {
                // Ink wins over shadow, and a shadow falls only on a bare pixel directly under an
                // inked one. At row == height only shadow can appear.
                uint32_t colour = inked(col, row) ? ink : inked(col, row - 1) ? shadow : 0;
                canvas_set(sheet, (uint16_t)(x0 + col), (uint16_t)(y0 + row), colour);
            }
        // The cast through uint8_t stops a negative char from being sign-extended: byte 0xE9 stays
        // 233 rather than becoming 65513.
        Glyph glyph{(uint16_t)(uint8_t)source_glyph.code, (uint16_t)x0, (uint16_t)y0, (uint16_t)width,
                    (uint16_t)(height + 1), 0, 0, (int16_t)width};
        // Eight 16-bit fields make a record, in an order that the reader of the table depends on.
        put_u16(table, glyph.code);
        put_u16(table, glyph.x);
        put_u16(table, glyph.y);
        put_u16(table, glyph.width);
        put_u16(table, glyph.height);
        put_u16(table, (uint16_t)glyph.x_offset);
        put_u16(table, (uint16_t)glyph.y_offset);
        put_u16(table, (uint16_t)glyph.x_advance);
    }
    content_write(build, "fonts/normal.fnt", table);
    content_write_px(build, "fonts/normal.px", sheet);
    // The later steps write with the font exactly as the game will read it.
    text_font_free(build.font);
    build.font = text_font(table.data(), table.size(), sheet, ink, shadow);
}
