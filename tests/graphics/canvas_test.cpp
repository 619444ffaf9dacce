// Canvases: creation, the .px loader, set and get, and the blit with its
// clipping, mirroring and transparency.
#include "graphics/canvas.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A source whose every pixel names its own column and row.
uint32_t marker(uint32_t col, uint32_t row) { return 0xFF000000u | (row << 8) | col; }

// Markers carry full alpha, since canvas_set ignores alpha 0; even the marker of (0, 0) is
// non-zero and so counts as drawn. Column and row have one byte each, so sides must stay at 256 or
// below for the names to be unique.
Canvas* marked(uint32_t width, uint32_t height)
{
    Canvas* canvas = canvas_new(size_make(width, height));
    for (uint32_t row = 0; row < height; row++)
        for (uint32_t col = 0; col < width; col++) canvas_set(canvas, (uint16_t)col, (uint16_t)row, marker(col, row));
    return canvas;
}

// One destination row as "col.row" of the source pixel landed there, "." for none.
std::string row_of(const Canvas* canvas, uint32_t row)
{
    std::string out;
    for (uint32_t col = 0; col < canvas->width; col++) {
        uint32_t c = canvas_get(canvas, (uint16_t)col, (uint16_t)row);
        // The low byte is the column and the next one the row: 0xFF000203 reads "3.2". A colour of
        // 0 means nothing was drawn.
        out += c ? std::to_string(c & 0xFF) + "." + std::to_string((c >> 8) & 0xFF) : ".";
        out += col + 1 < canvas->width ? " " : "";
    }
    return out;
}

// Writes the 4-byte header, width then height with the low byte first, and appends the pixel bytes
// untouched. Their number is not matched to the header, which lets the tests build files that are
// too short or too long.
std::vector<uint8_t> px_bytes(uint16_t width, uint16_t height, std::vector<uint8_t> pixels)
{
    std::vector<uint8_t> bytes(4 + pixels.size());
    bytes[0] = (uint8_t)width;
    bytes[1] = (uint8_t)(width >> 8);
    bytes[2] = (uint8_t)height;
    bytes[3] = (uint8_t)(height >> 8);
    std::copy(pixels.begin(), pixels.end(), bytes.begin() + 4);
    return bytes;
}

TEST(Canvas, NewTurnsAZeroSideIntoOne)
{
    struct Case {
        uint32_t w, h, want_w, want_h;
    } cases[] = {{0, 5, 1, 5}, {0, 0, 1, 1}, {7, 0, 7, 1}, {3, 2, 3, 2},
                 {70000, 70000, 1, 1}};  // more bytes than the 32-bit size can count
    // A zero side is replaced on its own, so {0, 5} keeps its 5. The oversized case loses both
    // sides together: 70000 x 70000 x 4 is 19,600,000,000 bytes, against a 32-bit limit of
    // 4,294,967,295.
    for (const Case& c : cases) {
        Canvas* canvas = canvas_new(size_make(c.w, c.h));
        EXPECT_EQ(canvas->width, c.want_w);
        EXPECT_EQ(canvas->height, c.want_h);
        EXPECT_EQ(canvas->pixel_count, c.want_w * c.want_h);
        EXPECT_EQ(canvas->byte_size, c.want_w * c.want_h * 4);
        for (uint32_t i = 0; i < canvas->pixel_count; i++) EXPECT_EQ(canvas->pixels[i], 0u);
        canvas_free(canvas);
    }
}

TEST(Canvas, SetWritesOnlyVisibleColoursInsideAndGetReadsZeroOutside)
{
    Canvas* canvas = canvas_new(size_make(3, 2));
    canvas_set(canvas, 1, 1, 0x00FFFFFF);
    EXPECT_EQ(canvas_get(canvas, 1, 1), 0u) << "alpha 0 is never drawn";
    // Black with alpha 1 is stored while white with alpha 0 was not: the alpha byte decides, not
    // the colour.
    canvas_set(canvas, 1, 1, 0x01000000);
    EXPECT_EQ(canvas_get(canvas, 1, 1), 0x01000000u);
    // One step past the right edge, one past the bottom, and -1, which becomes column 65535 as an
    // unsigned 16-bit number.
    canvas_set(canvas, 3, 0, 0xFFFFFFFF);
    canvas_set(canvas, 0, 2, 0xFFFFFFFF);
    canvas_set(canvas, (uint16_t)-1, 0, 0xFFFFFFFF);
    EXPECT_EQ(canvas_get(canvas, 3, 0), 0u);
    EXPECT_EQ(canvas_get(canvas, 0, 2), 0u);
    // Counting over the raw array catches a stray write that canvas_get would not show at the
    // asked place: (3, 0) in a canvas 3 wide would otherwise land on index 3, which is (0, 1).
    int drawn = 0;
    for (uint32_t i = 0; i < canvas->pixel_count; i++) drawn += canvas->pixels[i] != 0;
    EXPECT_EQ(drawn, 1);
    canvas_free(canvas);
}

TEST(Canvas, FillAndClear)
{
    Canvas* canvas = canvas_new(size_make(3, 4));
    canvas_fill(canvas, 0xFF123456);
    for (uint32_t i = 0; i < canvas->pixel_count; i++) ASSERT_EQ(canvas->pixels[i], 0xFF123456u) << i;
    canvas_clear(canvas);
    for (uint32_t i = 0; i < canvas->pixel_count; i++) ASSERT_EQ(canvas->pixels[i], 0u) << i;
    // A single pixel is the smallest canvas a fill can meet, with no second pixel to copy to.
    Canvas* one = canvas_new(size_make(1, 1));
    canvas_fill(one, 0xFFABCDEF);
    EXPECT_EQ(one->pixels[0], 0xFFABCDEFu);
    canvas_free(one);
    canvas_free(canvas);
}

TEST(PxFile, LoadsAGoodFileByteForByte)
{
    TempDir dir;
    std::string path = dir.write("good.px", px_bytes(2, 1, {1, 2, 3, 4, 5, 6, 7, 8, 99}));  // one byte extra
    bool loaded = false;
    Canvas* canvas = canvas_load(path.c_str(), &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(canvas->width, 2u);
    EXPECT_EQ(canvas->height, 1u);
    EXPECT_EQ(canvas->pixel_count, 2u);
    EXPECT_EQ(canvas->byte_size, 8u);
    // The first byte of the file becomes the lowest byte of the pixel, so 1, 2, 3, 4 reads as
    // 0x04030201. The ninth pixel byte, 99, is left out because 2 x 1 pixels need eight.
    EXPECT_EQ(canvas->pixels[0], 0x04030201u);
    EXPECT_EQ(canvas->pixels[1], 0x08070605u);
    canvas_free(canvas);
}

TEST(PxFile, AFileThatDoesNotHoldWhatItsHeaderPromisesGivesOneTransparentPixel)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool missing;
    } cases[] = {
        {"missing", {}, true},
        {"empty", {}, false},
        {"short header", {2, 0, 1}, false},
        {"truncated", px_bytes(2, 2, std::vector<uint8_t>(15, 0xFF)), false},
        {"oversized header", px_bytes(65535, 65535, std::vector<uint8_t>(64, 0xFF)), false},
    };
    // The truncated case has 15 of the 16 bytes that 2 x 2 pixels need, and the short header has 3
    // of 4. The oversized one promises 65535 x 65535 x 4 bytes and holds 64, so the header cannot
    // be believed before the file's length is compared with it.
    for (const Case& c : cases) {
        std::string path = c.missing ? dir.file(c.name) : dir.write(c.name, c.bytes);
        // Starts as true, so a loader that left the flag alone on failure would be caught.
        bool loaded = true;
        Canvas* canvas = canvas_load(path.c_str(), &loaded);
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(canvas->width, 1u) << c.name;
        EXPECT_EQ(canvas->height, 1u) << c.name;
        EXPECT_EQ(canvas->pixels[0], 0u) << c.name;
        // A failed load still hands back a canvas the caller owns and must free.
        canvas_free(canvas);
    }
}

TEST(PxFile, AZeroSideInTheHeaderGivesACanvasWithNoPixels)
{
    TempDir dir;
    bool loaded = false;
    Canvas* canvas = canvas_load(dir.write("zero.px", px_bytes(0, 5, {})).c_str(), &loaded);
    // Zero pixels promised and zero delivered is a good file. Unlike canvas_new, the loader keeps
    // the zero side, so callers can meet a canvas with an empty pixel array.
    EXPECT_TRUE(loaded);
    EXPECT_EQ(canvas->pixel_count, 0u);
    EXPECT_EQ(canvas_get(canvas, 0, 0), 0u);
    Canvas* dst = canvas_new(size_make(2, 2));
    // Asks for 2 x 2 pixels of a source that has none; each one counts as outside and the
    // destination stays blank.
    canvas_blit(dst, canvas, Rect{0, 0, 2, 2}, Vec2{0, 0});
    EXPECT_EQ(row_of(dst, 0), ". .");
    canvas_free(dst);
    canvas_free(canvas);
}

// A 10 x 4 source blitted into an 8 x 3 destination: every side clipped, with
// and without mirroring.
TEST(Blit, ClipsOnEverySideWithAndWithoutFlips)
{
    // Mirroring happens inside the source rectangle, and clipping is judged by where pixels land.
    // With the 10-wide picture at x -3, destination column 0 shows source column 3 plainly, but 9
    // - 3 = 6 when mirrored. Clipping the source side first would give 9 there instead.
    Canvas* src = marked(10, 4);
    struct Case {
        const char* name;
        Rect rect;
        Vec2 pos;
        bool flip_x, flip_y;
        std::vector<std::string> rows;
    } cases[] = {
        {"left clip", {0, 0, 10, 4}, {-3, 0}, false, false,
         {"3.0 4.0 5.0 6.0 7.0 8.0 9.0 .", "3.1 4.1 5.1 6.1 7.1 8.1 9.1 .", "3.2 4.2 5.2 6.2 7.2 8.2 9.2 ."}},
        {"left clip, mirrored", {0, 0, 10, 4}, {-3, 0}, true, false,
         {"6.0 5.0 4.0 3.0 2.0 1.0 0.0 .", "6.1 5.1 4.1 3.1 2.1 1.1 0.1 .", "6.2 5.2 4.2 3.2 2.2 1.2 0.2 ."}},
        {"right clip", {0, 0, 4, 2}, {5, 1}, false, false,
         {". . . . . . . .", ". . . . . 0.0 1.0 2.0", ". . . . . 0.1 1.1 2.1"}},
        {"right clip, mirrored", {0, 0, 4, 2}, {5, 1}, true, false,
         {". . . . . . . .", ". . . . . 3.0 2.0 1.0", ". . . . . 3.1 2.1 1.1"}},
        {"top clip", {0, 0, 2, 3}, {0, -1}, false, false, {"0.1 1.1 . . . . . .", "0.2 1.2 . . . . . .", ". . . . . . . ."}},
        {"top clip, mirrored", {0, 0, 2, 3}, {0, -1}, false, true,
         {"0.1 1.1 . . . . . .", "0.0 1.0 . . . . . .", ". . . . . . . ."}},
        {"bottom clip", {0, 0, 2, 3}, {0, 1}, false, false, {". . . . . . . .", "0.0 1.0 . . . . . .", "0.1 1.1 . . . . . ."}},
        {"bottom clip, mirrored", {0, 0, 2, 3}, {0, 1}, false, true,
         {". . . . . . . .", "0.2 1.2 . . . . . .", "0.1 1.1 . . . . . ."}},
        {"inner rectangle", {6, 1, 2, 2}, {3.7f, 0.2f}, false, false,
         {". . . 6.1 7.1 . . .", ". . . 6.2 7.2 . . .", ". . . . . . . ."}},
        {"half a pixel left: no clip", {0, 0, 2, 1}, {-0.5f, 0}, false, false, {"0.0 1.0 . . . . . .", ". . . . . . . .", ". . . . . . . ."}},
        {"at the right edge: nothing", {0, 0, 2, 1}, {8, 0}, false, false, {". . . . . . . .", ". . . . . . . .", ". . . . . . . ."}},
        {"wholly above: nothing", {0, 0, 2, 2}, {0, -2.5f}, false, false, {". . . . . . . .", ". . . . . . . .", ". . . . . . . ."}},
    };
    for (const Case& c : cases) {
        Canvas* dst = canvas_new(size_make(8, 3));
        // Fractions of the position are cut toward zero: 3.7 lands on column 3, and -0.5 on column
        // 0, so that case loses no pixels. Rounding down would put it at -1 and clip its first
        // column.
        canvas_blit(dst, src, c.rect, c.pos, c.flip_x, c.flip_y);
        for (uint32_t row = 0; row < 3; row++) EXPECT_EQ(row_of(dst, row), c.rows[row]) << c.name << ", row " << row;
        canvas_free(dst);
    }
    canvas_free(src);
}

TEST(Blit, SourcePixelsOutsideTheSourceReadAsTransparent)
{
    Canvas* src = marked(3, 2);
    Canvas* dst = canvas_new(size_make(6, 4));
    canvas_fill(dst, 0xFF0000FE);  // a background that shows where nothing was written
    // Of source columns 1 to 4 just 1 and 2 exist, and of rows -1 to 2 just 0 and 1. The missing
    // row -1 still takes up destination row 0, so the real pixels begin at (1, 1). The
    // background's low byte is 0xFE, hence "254.0" where it survives.
    canvas_blit(dst, src, Rect{1, -1, 4, 4}, Vec2{1, 0});
    EXPECT_EQ(row_of(dst, 0), "254.0 254.0 254.0 254.0 254.0 254.0");
    EXPECT_EQ(row_of(dst, 1), "254.0 1.0 2.0 254.0 254.0 254.0");
    EXPECT_EQ(row_of(dst, 2), "254.0 1.1 2.1 254.0 254.0 254.0");
    EXPECT_EQ(row_of(dst, 3), "254.0 254.0 254.0 254.0 254.0 254.0");

    // A heart strip read one picture past its end draws nothing.
    canvas_fill(dst, 0xFF0000FE);
    // Column 3 must be refused as a column. Looked up by index alone, it would pass for column 0
    // of the next row and draw a wrong picture. The mirrored call tries the same on the left side.
    canvas_blit(dst, src, Rect{3, 0, 3, 2}, Vec2{0, 0});
    canvas_blit(dst, src, Rect{-3, 0, 3, 2}, Vec2{0, 0}, true);
    for (uint32_t row = 0; row < 4; row++) EXPECT_EQ(row_of(dst, row), "254.0 254.0 254.0 254.0 254.0 254.0");
    canvas_free(dst);
    canvas_free(src);
}

TEST(Blit, TransparencyIsAllOrNothing)
{
    Canvas* src = canvas_new(size_make(2, 1));
    // Written straight into the array because canvas_set would drop a colour with alpha 0, and the
    // blit would then meet a plain zero.
    src->pixels[0] = 0x00FFFFFF;
    src->pixels[1] = 0x01020304;
    Canvas* dst = canvas_new(size_make(2, 1));
    canvas_fill(dst, 0xFFFFFFFF);
    canvas_blit(dst, src, Rect{0, 0, 2, 1}, Vec2{0, 0});
    EXPECT_EQ(dst->pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(dst->pixels[1], 0x01020304u) << "alpha 1 overwrites the whole pixel";
    // With a null canvas on either side the blit has to return quietly; reaching the end of the
    // test is the check.
    canvas_blit(nullptr, src, Rect{0, 0, 2, 1}, Vec2{0, 0});
    canvas_blit(dst, nullptr, Rect{0, 0, 2, 1}, Vec2{0, 0});
    canvas_free(dst);
    canvas_free(src);
}

}  // namespace
