/*
 * Tests bitmap fonts from raw table bytes to drawn text. Glyph tables are built in memory and
 * either parsed directly with a small block sheet or written to a temporary directory and loaded
 * with the sheet beside them. The resulting font is then measured, rendered onto a canvas or
 * searched for glyphs. Measuring comes before rendering where the canvas has to fit the text.
 */
#include "graphics/font.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both are opaque, so canvas_set accepts them and neither can be mistaken for an untouched pixel.
constexpr uint32_t INK = 0xFF0000FFu, PAPER = 0xFF00FF00u;

// The fields stand in the order in which the table stores them, and table() relies on that.
struct Record {
    uint16_t code, x, y, width, height;
    int16_t x_offset, y_offset, x_advance;
};

// Eight 16-bit fields, low byte first, make 16 bytes a record. The casts keep the bit pattern of
// negative offsets. Writing byte by byte keeps the result independent of the machine's own byte
// order.
std::vector<uint8_t> table(const std::vector<Record>& records)
{
    std::vector<uint8_t> bytes;
    for (const Record& r : records) {
        for (uint16_t v : {r.code, r.x, r.y, r.width, r.height, (uint16_t)r.x_offset, (uint16_t)r.y_offset,
                           (uint16_t)r.x_advance}) {
            bytes.push_back((uint8_t)(v & 0xFF));
            bytes.push_back((uint8_t)(v >> 8));
        }
    }
    return bytes;
}

// A sheet with a solid 3 x 12 block for 'A' at (0, 0) and a 2 x 9 block for
// 'B' at (4, 0); everything else is transparent.
Canvas* sheet()
{
    Canvas* canvas = canvas_new(size_make(8, 12));
    for (uint16_t y = 0; y < 12; y++)
        for (uint16_t x = 0; x < 3; x++) canvas_set(canvas, x, y, INK);
    for (uint16_t y = 0; y < 9; y++)
        for (uint16_t x = 4; x < 6; x++) canvas_set(canvas, x, y, INK);
    return canvas;
}

const std::vector<Record> GLYPHS = {
    {'A', 0, 0, 3, 12, 0, 0, 4},
    {'B', 4, 0, 2, 9, 1, 2, 3},
    {'A', 4, 0, 2, 9, 0, 0, 9},  // a second 'A': the first one wins
    {200, 0, 0, 3, 12, 0, 0, 7},  // a byte above 127 never matches
};

// The table bytes die at the end of SetUp, so the font cannot go on pointing into them. The sheet
// is handed over to the font and not freed here separately. A spacing of 1 makes its share visible
// in the measured widths.
class Font : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<uint8_t> bytes = table(GLYPHS);
        font = font_parse(bytes.data(), bytes.size(), sheet());
        font->spacing = 1;
    }
    void TearDown() override { font_free(font); }
    BitmapFont* font = nullptr;
};

TEST_F(Font, LineHeightIsTheTallestGlyphAndTheGapAQuarter)
{
    // The second 'A' and the record for 200 are counted too: parsing keeps them, and it is the
    // lookup that passes them over.
    EXPECT_EQ(font->glyph_count, 4);
    EXPECT_EQ(font->line_height, 12);
    EXPECT_EQ(font->line_gap, 3);
}

struct MeasureCase {
    const char* text;
    uint32_t width, height;
};

TEST_F(Font, MeasuresAdvancesPlusSpacingOfTheWidestLine)
{
    const MeasureCase cases[] = {
        {"", 0, 12},
        {"A", 5, 12},                // the first 'A' record: 4 + 1
        {"AB", 9, 12},               // 4 + 1 + 3 + 1
        {"A\xC8", 5, 12},            // byte 200 has no glyph, even with a record for it
        {"AZ\r", 5, 12},             // no glyph: no advance, no spacing
        {"\n", 0, 27},               // 12 + (12 + 3)
        {"AB\nA\n", 9, 42},          // a trailing newline counts
        {"A\nABBA", 18, 27},
    };
    // A glyph adds its advance plus the spacing, the last one in a line included: "ABBA" is 5 + 4
    // + 4 + 5 = 18. The x offset of 'B' adds nothing. Height starts at one line of 12 and grows by
    // 15 with each newline, so empty text is still 12 high.
    for (const MeasureCase& c : cases) {
        Size size = font_measure(font, c.text);
        EXPECT_EQ(size_width(size), c.width) << "text \"" << c.text << "\"";
        EXPECT_EQ(size_height(size), c.height) << "text \"" << c.text << "\"";
    }
}

// The canvas as rows of characters: '#' ink, '.' paper, ' ' transparent.
std::vector<std::string> picture(const Canvas* canvas)
{
    std::vector<std::string> rows;
    for (uint16_t y = 0; y < canvas->height; y++) {
        std::string row;
        for (uint16_t x = 0; x < canvas->width; x++) {
            uint32_t c = canvas_get(canvas, x, y);
            // A colour that is neither ink nor paper also shows as a blank.
            row += c == INK ? '#' : c == PAPER ? '.' : ' ';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Font, RendersGlyphsAtThePenWithOffsetsOverWhatIsThere)
{
    Canvas* canvas = canvas_new(size_make(10, 12));
    for (uint16_t y = 0; y < 12; y++)
        for (uint16_t x = 0; x < 10; x++) canvas_set(canvas, x, y, PAPER);
    // The literal is split because a hex escape takes in as many hex digits as follow, and 'B' is
    // one.
    font_render(font, "A\xC8" "B", canvas);
    // 'A' at pen 0; byte 200 skipped; 'B' at pen 5 plus its offset (1, 2).
    std::vector<std::string> expected(12, "###.......");
    // 'B' covers columns 6 and 7 and rows 2 to 10; the paper around it survives because
    // transparent sheet pixels are not drawn.
    for (int y = 2; y < 11; y++) expected[y] = "###...##..";
    EXPECT_EQ(picture(canvas), expected);
    canvas_free(canvas);
}

TEST_F(Font, RendersEachLineBelowTheLastWithinTheMeasuredSize)
{
    const char* text = "B\nB";
    // The measured width is 3 + 1 = 4, which holds the offset of 1 and the two inked columns.
    Canvas* canvas = canvas_new(font_measure(font, text));
    ASSERT_EQ(canvas->height, 27u);
    font_render(font, text, canvas);
    std::vector<std::string> rows = picture(canvas);
    // Line two starts line_height + line_gap = 15 rows down; 'B' sits 2 lower.
    for (int y = 0; y < 27; y++) {
        bool inked = (y >= 2 && y < 11) || (y >= 17 && y < 26);
        EXPECT_EQ(rows[y], inked ? " ## " : "    ") << "row " << y;
    }
    canvas_free(canvas);
}

TEST(FontLoad, ReadsTheTableAndTheSheetBesideIt)
{
    TempDir dir;
    // The base name has no extension; the loader finds both the .fnt and the .px file from it.
    std::string base = dir.file("tiny");
    std::vector<uint8_t> bytes = table({{'A', 0, 0, 3, 12, 0, 0, 4}, {'B', 4, 0, 2, 9, 0, 0, 3}});
    // 40 bytes are 2 x 16 and a rest of 8, which adds no glyph.
    bytes.resize(40, 0xEE);  // two records, then 8 bytes of no record
    dir.write("tiny.fnt", bytes);
    dir.write("tiny.px", {1, 0, 1, 0, 10, 20, 30, 40});

    BitmapFont* font = font_load(base.c_str());
    EXPECT_EQ(font->glyph_count, 2);
    EXPECT_EQ(font->line_height, 12);
    // An assertion, not an expectation, since the next line reads through the pointer.
    ASSERT_NE(font_find_glyph(font, 'B'), nullptr);
    EXPECT_EQ(font_find_glyph(font, 'B')->x, 4);
    EXPECT_EQ(font->spacing, 0);
    EXPECT_EQ(font->sheet->width, 1u);
    EXPECT_EQ(canvas_get(font->sheet, 0, 0), 0x281E140Au);
    font_free(font);

    // Without the files: no glyphs, nothing measured, nothing drawn.
    font = font_load(dir.file("missing").c_str());
    EXPECT_EQ(font->glyph_count, 0);
    // Without glyphs the line height and gap are 0, so even the newline adds no height.
    EXPECT_EQ(font_measure(font, "AB\nA"), size_make(0, 0));
    Canvas* canvas = canvas_new(size_make(4, 4));
    font_render(font, "AB", canvas);
    EXPECT_EQ(canvas_get(canvas, 0, 0), 0u);
    canvas_free(canvas);
    font_free(font);
}

// A caller that cannot do without the font learns which of its files is bad.
TEST(FontLoad, SaysWhichFileIsMissingOrMalformed)
{
    const std::vector<uint8_t> whole_sheet = {4, 0, 12, 0};  // 4 x 12, pixels follow
    std::vector<uint8_t> sheet_bytes = whole_sheet;
    // 4 header bytes and 4 x 12 pixels of 4 bytes make 196. The two glyphs fill the sheet's width
    // exactly, 'A' in columns 0 to 2 and 'B' in column 3, so touching the edge is still allowed.
    sheet_bytes.resize(4 + 4 * 12 * 4, 0xFF);
    const std::vector<uint8_t> two = table({{'A', 0, 0, 3, 12, 0, 0, 4}, {'B', 3, 0, 1, 9, 0, 0, 3}});
    std::vector<uint8_t> tail = two;
    tail.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> fnt, px;  // empty: no file
        FontFault fault;
    } cases[] = {
        {"whole", two, sheet_bytes, FontFault::None},
        {"no sheet", two, {}, FontFault::Sheet},
        {"sheet cut short", two, std::vector<uint8_t>(sheet_bytes.begin(), sheet_bytes.end() - 1), FontFault::Sheet},
        {"sheet of no pixels", two, {0, 0, 12, 0}, FontFault::Sheet},
        {"no table", {}, sheet_bytes, FontFault::Table},
        {"table ending in part of a record", tail, sheet_bytes, FontFault::Table},
        {"glyph outside the sheet", table({{'A', 2, 0, 3, 12, 0, 0, 4}}), sheet_bytes, FontFault::Table},
        {"glyph below the sheet", table({{'A', 0, 1, 3, 12, 0, 0, 4}}), sheet_bytes, FontFault::Table},
    };
    // The glyph cases overstep by one: 2 + 3 = 5 columns of 4, and 1 + 12 = 13 rows of 12. A sheet
    // of no pixels is a fault here although canvas_load accepts such a file.
    for (const Case& c : cases) {
        // A new directory for each case, so a file left by the last one cannot stand in for a
        // missing one.
        TempDir dir;
        if (!c.fnt.empty()) dir.write("f.fnt", c.fnt);
        if (!c.px.empty()) dir.write("f.px", c.px);
        FontFault fault = FontFault::None;
        BitmapFont* font = font_load(dir.file("f").c_str(), &fault);
        EXPECT_EQ((int)fault, (int)c.fault) << c.name;
        ASSERT_NE(font, nullptr) << "a font is made all the same";
        font_free(font);
    }
}

TEST(FontLoad, KeepsTheFirst65535Records)
{
    // Two records more than a 16-bit count can express. Setting the first byte of a zeroed record
    // is enough to give it a code, since the low byte comes first.
    std::vector<uint8_t> bytes(65537 * GLYPH_RECORD_BYTES, 0);
    bytes[65534 * GLYPH_RECORD_BYTES] = 'Q';  // the last record kept
    bytes[65535 * GLYPH_RECORD_BYTES] = 'R';  // beyond the count
    BitmapFont* font = font_parse(bytes.data(), bytes.size(), nullptr);
    EXPECT_EQ(font->glyph_count, 65535);
    EXPECT_NE(font_find_glyph(font, 'Q'), nullptr);
    EXPECT_EQ(font_find_glyph(font, 'R'), nullptr);
    font_free(font);
}

}  // namespace
