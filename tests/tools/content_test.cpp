// The asset compiler: the runtime files it builds from content/ have the
// formats and sizes the game reads, two builds give the same bytes, and a
// hand-drawn PNG goes through unchanged.
#include "content.h"
#include "pictures.h"
#include "manifest_write.h"
#include "png.h"
#include "sounds.h"
#include "steps.h"
#include "support/temp_dir.h"

#include "core/files.h"
#include "game/board/level.h"
#include "game/cues.h"
#include "rules/tile_table.h"
#include "core/manifest.h"
#include "graphics/canvas.h"
#include "scene/video.h"

#include <stb/stb_image_write.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector and no error, so a caller has to check the
// size before it indexes into the bytes.
std::vector<uint8_t> read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Always sixteen digits, padded with zeros, which with the terminator fill the 17 bytes.
std::string hex(uint64_t value)
{
    char text[17];
    snprintf(text, sizeof text, "%016llx", (unsigned long long)value);
    return text;
}

// Neither reader checks bounds: le16 needs two bytes from the offset on and le32 needs four. The
// low byte comes first, so the bytes 14 00 read as 20.
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

// Gives back what std::system returns; the tests rely only on zero meaning success. The quotes
// keep a path with spaces as one argument, and the desktop folder is passed only when the caller
// names one.
int run_assetc(const fs::path& content, const fs::path& out, const fs::path& desktop = {})
{
    std::string command = std::string("\"") + VELMORA_ASSETC + "\" build \"" + content.string() + "\" \"" +
                          out.string() + "\"";
    if (!desktop.empty()) command += " \"" + desktop.string() + "\"";
    return std::system(command.c_str());
}

// The real content as this build made it: the assets target runs the compiler
// on content/ once per build, so no test process builds it again. Only read.
class BuiltContent : public testing::Test {
protected:
    // The caller frees the canvas. A failed load marks the test as failed but does not end it,
    // because the check is an EXPECT inside a helper that returns a value.
    Canvas* load(const std::string& relative) const
    {
        bool loaded = false;
        Canvas* canvas = canvas_load((out() / relative).string().c_str(), &loaded);
        EXPECT_TRUE(loaded) << relative << " is missing or cut short";
        return canvas;
    }
    fs::path out() const { return VELMORA_BUILT_ASSETS; }
    fs::path desktop() const { return VELMORA_BUILT_DESKTOP; }
};

// The right and bottom edges are exclusive. One visible pixel is enough, and the search stops
// there.
bool cell_has_ink(const Canvas* canvas, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h)
{
    for (uint32_t y = y0; y < y0 + h; y++)
        for (uint32_t x = x0; x < x0 + w; x++)
            if (colour_visible(canvas_get(canvas, (uint16_t)x, (uint16_t)y))) return true;
    return false;
}

}  // namespace

TEST_F(BuiltContent, SheetsHaveTheSizesTheGameCutsThemBy)
{
    struct Case {
        const char* path;
        uint32_t width, height;
    };
    // The strip has a cell for every level the index lists.
    std::ifstream listed(out() / "levels" / "levels.txt");
    // The index has to be parsed before the table of cases is built, since the strip's width
    // depends on it: 21 levels of 62 pixels make 1302.
    LevelIndex index;
    std::string why;
    ASSERT_TRUE(level_index_parse(std::string(std::istreambuf_iterator<char>(listed), {}), index, why)) << why;
    const Case cases[] = {
        {"img/heart_left.px", 20, 10},
        {"img/heart_right.px", 20, 10},
        {"img/heart_broke.px", 62 * (uint32_t)index.levels.size(), 110},
    };
    for (const Case& c : cases) {
        Canvas* canvas = load(c.path);
        EXPECT_EQ(canvas->width, c.width) << c.path;
        EXPECT_EQ(canvas->height, c.height) << c.path;
        // Every cell the game can show holds a picture.
        uint32_t cell_w = c.height == 10 ? 10 : 62;
        // A height of 10 marks the heart sheets, which are cut into two cells of 10; the strip is
        // cut into cells of 62. The loop takes whole cells only, so a sheet of the wrong width is
        // never read past its edge.
        for (uint32_t x = 0; x + cell_w <= canvas->width; x += cell_w)
            EXPECT_TRUE(cell_has_ink(canvas, x, 0, cell_w, canvas->height)) << c.path << " cell at x " << x;
        canvas_free(canvas);
    }

    Canvas* repair = load("img/heart_repair.px");
    // The sheet's scale is left free: only the ratio is fixed, and the cell's side is read from
    // the height.
    EXPECT_EQ(repair->width, repair->height * 5) << "five square cells as tall as the sheet";
    for (uint32_t k = 0; k < 5; k++)
        EXPECT_TRUE(cell_has_ink(repair, k * repair->height, 0, repair->height, repair->height)) << "repair cell " << k;
    canvas_free(repair);
}

// Both sets ship in play order, each level titled by its file's first line.
TEST_F(BuiltContent, LevelIndexListsBothSetsWithTheirTitles)
{
    std::ifstream listed(out() / "levels" / "levels.txt");
    LevelIndex index;
    std::string why;
    ASSERT_TRUE(level_index_parse(std::string(std::istreambuf_iterator<char>(listed), {}), index, why)) << why;
    // This has to stop the test on failure, because the title checks below index up to entry 20.
    ASSERT_EQ(index.levels.size(), 21u);
    // n is the number in the file name and counts from 1, while the vector counts from 0. Levels 1
    // to 7 belong to the first set and 8 to 21 to the second.
    for (size_t n = 1; n <= index.levels.size(); n++) {
        EXPECT_EQ(index.levels[n - 1].set, n <= 7 ? 1 : 2) << "level " << n;
        EXPECT_TRUE(fs::is_regular_file(out() / "levels" / ("level" + std::to_string(n) + ".tx"))) << n;
        EXPECT_TRUE(fs::is_regular_file(out() / "levels" / ("level" + std::to_string(n) + ".par"))) << n;
    }
    // The samples include both ends of the list and entry 7, the first level of the second set, so
    // a shift at the border between the sets would show.
    EXPECT_EQ(index.levels[0].title, "Stay in line");
    EXPECT_EQ(index.levels[2].title, "What a Freak!");
    EXPECT_EQ(index.levels[7].title, "The Long Way Round");
    EXPECT_EQ(index.levels[20].title, "Whole Again");
}

// The levels step on a copy of the levels, each broken one way: the build
// fails and says where.
TEST(AssetCompiler, LevelsOutOfLineOrUntitledOrWonByOneKeyFailTheBuild)
{
    // A wall holds the right half while the left one walks up to it.
    std::string one_key = "# One Key: left twice.\ngrid\n#R.L.......\n";
    // The string already holds the first row; ten more make the grid 11 by 11.
    for (int row = 1; row < 11; row++) one_key += "...........\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* said;
    };
    // The counts in the messages follow from the 21 shipped files. Removing level 12 leaves 20
    // with an unbroken run up to 11, a second level 7 makes 22, and renaming set2 keeps all 21 but
    // ends the run at 7.
    const Case cases[] = {
        {"a gap", [](const fs::path& l) { fs::remove(l / "set2" / "level12.txt"); },
         "levels: 20 level files, but only levels 1 to 11 follow"},
        {"one in two places", [](const fs::path& l) { fs::copy_file(l / "level7.txt", l / "set2" / "level7.txt"); },
         "levels: 22 level files"},
        {"a set skipped", [](const fs::path& l) { fs::rename(l / "set2", l / "set3"); },
         "levels: 21 level files, but only levels 1 to 7"},
        {"no first level", [](const fs::path& l) { fs::remove(l / "level1.txt"); }, "levels/level1.txt: missing"},
        {"no title", [](const fs::path& l) {
             // The text is read in full and the file closed before the same path is opened for
             // writing, which empties it. The new first line pushes the real title down to the
             // second.
             std::ifstream in(l / "level3.txt");
             std::string text((std::istreambuf_iterator<char>(in)), {});
             in.close();
             std::ofstream(l / "level3.txt") << "# walls and slides\n" << text;
         },
         "levels/level3.txt: the first line is not \"# Title: what the level is about\""},
        {"won by one key", [one_key](const fs::path& l) { std::ofstream(l / "set2" / "level9.txt") << one_key; },
         "levels/set2/level9.txt: pressing "},
    };
    // The temporary folder is named after the test and the process, so every round gets the same
    // path. Declaring it inside the loop removes one round's folder before the next is made.
    for (const Case& c : cases) {
        TempDir temp;
        fs::path content = temp.path() / "content";
        fs::create_directories(content);
        fs::copy(fs::path(VELMORA_CONTENT_DIR) / "levels", content / "levels", fs::copy_options::recursive);
        c.spoil(content / "levels");
        // The step is called directly, not through the compiler's command line, so that its
        // messages can be read from the build's error list.
        ContentBuild build;
        build.content = content;
        build.out = temp.path() / "out";
        build_levels(build);
        std::string said;
        // All messages are joined, so the expected one may stand anywhere among them.
        for (const std::string& e : build.errors) said += e + "\n";
        EXPECT_NE(said.find(c.said), std::string::npos) << c.name << " gave: " << said;
        // A failed step must not leave an index behind, as the index is what names the levels.
        EXPECT_FALSE(fs::exists(build.out / "levels" / "levels.txt")) << c.name;
    }
}

TEST_F(BuiltContent, TilesetHoldsEveryTileWithTheTogglesSideBySide)
{
    Canvas* tiles = load("img/tileset.px");
    // These two stop the test on failure, since all the cell arithmetic below assumes a sheet of
    // whole 10 by 10 cells.
    ASSERT_EQ(tiles->width % 10, 0u);
    ASSERT_EQ(tiles->height % 10, 0u);
    uint32_t columns = tiles->width / 10;
    // A toggle moves the picture one cell left or right: 15 and 16 share a row.
    EXPECT_EQ(15 / columns, 16 / columns);
    // Every number the sheet has a cell for, from 2 on, has a picture: a wall
    // without one would be invisible.
    for (uint32_t n = 2; n < columns * (tiles->height / 10); n++)
        EXPECT_TRUE(cell_has_ink(tiles, (n % columns) * 10, (n / columns) * 10, 10, 10)) << "tile " << n;
    // The row below holds the toggling spikes as they look at rest, each
    // unlike the picture of its own number.
    ASSERT_GE(tiles->height, 20u);
    // With 20 columns, tile 15 lies at x 150, y 0, and its picture at rest at x 150, y 10.
    for (uint32_t n : {15u, 16u}) {
        uint32_t x = (n % columns) * 10, y = (n / columns) * 10;
        EXPECT_TRUE(cell_has_ink(tiles, x, y + 10, 10, 10)) << "tile " << n << " at rest";
        // Counts the pixels, out of 100, in which the two pictures differ. More than three must,
        // so that a stray dot does not pass for a different picture.
        int differing = 0;
        for (uint16_t row = 0; row < 10; row++)
            for (uint16_t col = 0; col < 10; col++)
                differing += canvas_get(tiles, (uint16_t)(x + col), (uint16_t)(y + row)) !=
                             canvas_get(tiles, (uint16_t)(x + col), (uint16_t)(y + 10 + row));
        EXPECT_GT(differing, 3) << "tile " << n;
    }
    canvas_free(tiles);
}

TEST_F(BuiltContent, FrameCoversTheScreenAndLeavesTheBoardClear)
{
    Canvas* frame = load("img/frame.px");
    // Even sides make the halves exact; with an odd side the centred mapping below would be off by
    // half a pixel.
    ASSERT_EQ(frame->width % 2, 0u);
    ASSERT_EQ(frame->height % 2, 0u);
    // Signed halves, because world coordinates run below zero on both axes.
    int half_w = (int)frame->width / 2, half_h = (int)frame->height / 2;
    // World (x, y) as the game draws a centred image: column x + w/2, row h/2 - y.
    auto at = [&](int x, int y) { return canvas_get(frame, (uint16_t)(x + half_w), (uint16_t)(half_h - y)); };
    // Faults are added up and checked once after the loops, so a bad frame gives two totals and
    // not a message for each of some 42,000 pixels.
    int holes = 0, gaps = 0;
    // The largest expected screen, 274 x 154: world x -137..136, y 77..-76.
    for (int y = -76; y <= 77; y++)
        for (int x = -137; x <= 136; x++) {
            // The board covers x -55..54 and y -65..44, which is 110 by 110 pixels. The limits are
            // lopsided because y grows upwards while rows grow downwards.
            bool board = x >= -55 && x < 55 && y > -66 && y <= 44;
            bool visible = colour_visible(at(x, y));
            if (board && visible) holes++;
            if (!board && !visible) gaps++;
        }
    EXPECT_EQ(holes, 0) << "frame pixels over the board would hide the tiles";
    EXPECT_EQ(gaps, 0) << "transparent frame pixels off the board show bare screen";
    canvas_free(frame);
}

TEST_F(BuiltContent, VideosAreWholeFramesOfTheRightLength)
{
    struct Case {
        const char* path;
        uint32_t min_frames, max_frames;  // at 125 ms a frame
    };
    // At 125 ms a frame, 24 to 32 frames last 3 to 4 seconds, and 30 to 34 last 3.75 to 4.25.
    const Case cases[] = {{"videos/start.vid", 24, 32}, {"videos/end.vid", 30, 34}};
    for (const Case& c : cases) {
        Canvas* video = video_load((out() / c.path).string().c_str());
        // A null here covers both a missing file and an incomplete one, and must end the test
        // before the canvas is used.
        ASSERT_NE(video, nullptr) << c.path << " is missing or not whole";
        EXPECT_EQ(video->height, 144u) << c.path;
        EXPECT_EQ(video->width % 256, 0u) << c.path;
        // The frames lie side by side in one strip, each 256 wide and 144 high, so the width alone
        // gives their number.
        uint32_t frames = video->width / 256;
        EXPECT_GE(frames, c.min_frames) << c.path;
        EXPECT_LE(frames, c.max_frames) << c.path;
        // It moves: the last frame is not the first.
        int differ = 0;
        // Compares each pixel of frame 0 with the same place in the last frame; with 32 frames
        // that one starts at column 7936. More than 500 of the 36,864 pixels have to differ.
        for (uint16_t y = 0; y < 144; y++)
            for (uint16_t x = 0; x < 256; x++)
                differ += canvas_get(video, x, y) != canvas_get(video, (uint16_t)((frames - 1) * 256 + x), y);
        EXPECT_GT(differ, 500) << c.path;
        canvas_free(video);
    }
}

// The videos are stored compressed, and lose nothing by it: every pixel of
// every frame the game decodes is the one the compiler drew.
TEST_F(BuiltContent, VideosDecodeToExactlyTheFramesDrawn)
{
    TempDir temp;
    // The strips are drawn again in this process, so the pixels can be compared before any
    // encoding. Output goes to a temporary folder because the built assets are shared and only
    // read.
    ContentBuild build;
    build.content = VELMORA_CONTENT_DIR;
    build.out = temp.path();
    std::string error;
    // The order matters: the palette is parsed first, then the font is built, and only then are
    // the strips drawn.
    ASSERT_TRUE(palette_parse(content_read_text(build, "palette.txt"), build.palette, error)) << error;
    build_font(build);  // the videos' lines are written in it
    ASSERT_TRUE(build.errors.empty()) << build.errors[0];
    for (const char* name : {"start", "end"}) {
        SCOPED_TRACE(name);
        Canvas* drawn = video_strip(build, name);
        std::string file = (out() / "videos" / (std::string(name) + ".vid")).string();
        Canvas* decoded = video_load(file.c_str());
        ASSERT_NE(decoded, nullptr);
        // Equal sizes are required before the pixels are compared, since the loop uses the drawn
        // strip's width as the row length of both.
        ASSERT_EQ(decoded->width, drawn->width);
        ASSERT_EQ(decoded->height, drawn->height);
        // Counting frame by frame makes a failure name the frame where the decoding goes wrong.
        for (uint32_t frame = 0; frame < drawn->width / 256; frame++) {
            uint32_t differ = 0;
            for (uint32_t y = 0; y < 144; y++)
                for (uint32_t x = frame * 256; x < frame * 256 + 256; x++)
                    differ += decoded->pixels[y * drawn->width + x] != drawn->pixels[y * drawn->width + x];
            EXPECT_EQ(differ, 0u) << "frame " << frame;
        }
        // Stored compressed: a small part of the raw pixels.
        EXPECT_LT(fs::file_size(file), drawn->byte_size / 8);
        canvas_free(drawn);
        canvas_free(decoded);
    }
    content_free(build);
}

TEST_F(BuiltContent, FontHasAGlyphForEveryPrintableCharacter)
{
    // The table is a run of 16-byte records. Code, x, y, width and height are 16-bit values at
    // offsets 0 to 8, and the advance is at 14; bytes 10 to 13 are not checked here.
    std::vector<uint8_t> table = read_bytes(out() / "fonts/normal.fnt");
    ASSERT_EQ(table.size() % 16, 0u);
    Canvas* sheet = load("fonts/normal.px");
    std::set<uint32_t> codes;
    for (size_t at = 0; at < table.size(); at += 16) {
        uint32_t code = le16(table, at), x = le16(table, at + 2), y = le16(table, at + 4);
        uint32_t w = le16(table, at + 6), h = le16(table, at + 8);
        // The advance is signed: FF FF has to read as -1 and fail the check below, not pass as
        // 65535.
        int16_t advance = (int16_t)le16(table, at + 14);
        codes.insert(code);
        EXPECT_LE(x + w, sheet->width) << "glyph " << code << " reaches outside the sheet";
        EXPECT_LE(y + h, sheet->height) << "glyph " << code;
        EXPECT_GT(advance, 0) << "glyph " << code;
        // The space is the one glyph that may be blank.
        if (code != ' ') {
            EXPECT_TRUE(cell_has_ink(sheet, x, y, w, h)) << "glyph " << code << " is blank";
        }
    }
    // The set of codes may hold more than these 95 characters; only a missing one fails.
    for (uint32_t c = 32; c <= 126; c++) EXPECT_TRUE(codes.count(c)) << "no glyph for '" << (char)c << "'";
    canvas_free(sheet);
}

TEST_F(BuiltContent, CuesAreShortUnclippedAndDistinct)
{
    // Works out to 29204 of 32768. A quarter of it, 7301, is the lower bound for the peak further
    // down.
    const int ceiling = (int)std::floor(32768.0 * std::pow(10.0, -1.0 / 20.0));  // -1 dBFS
    std::set<std::vector<uint8_t>> seen;
    for (const CueRow& c : CUES) {
        std::vector<uint8_t> wav = read_bytes(out() / "sounds" / (std::string(c.name) + ".wav"));
        // The fixed offsets below reach up to byte 43, so a shorter file has to end the test here.
        ASSERT_GE(wav.size(), 44u) << c.name;
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << c.name;
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ") << c.name;
        EXPECT_EQ(le16(wav, 20), 1u) << c.name << ": PCM";
        EXPECT_EQ(le16(wav, 22), 1u) << c.name << ": mono";
        EXPECT_EQ(le16(wav, 34), 16u) << c.name << ": 16 bits";
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data") << c.name;
        uint32_t rate = le32(wav, 24), data = le32(wav, 40);
        // The samples must fill the rest of the file exactly, with nothing after them. That lets
        // the later loops run from byte 44 to the end.
        ASSERT_EQ(wav.size(), 44u + data) << c.name;
        // One channel at two bytes a sample: 88200 bytes at a rate of 44100 last one second.
        double seconds = data / 2.0 / rate;
        EXPECT_LE(seconds, c.longest_seconds) << c.name;
        EXPECT_GT(seconds, 0.05) << c.name;
        int peak = 0;
        // The cast to int16_t restores the sign, so FF FF counts as 1 and not 65535. Widening to
        // int comes before abs, because 32768 does not fit in 16 bits.
        for (size_t at = 44; at < wav.size(); at += 2) peak = std::max(peak, std::abs((int)(int16_t)le16(wav, at)));
        EXPECT_LE(peak, ceiling) << c.name << " peaks above -1 dBFS";
        EXPECT_GT(peak, ceiling / 4) << c.name << " is nearly silent";
        // insert() reports false for samples already in the set. The header is left out, so two
        // cues count as the same by their sound alone.
        EXPECT_TRUE(seen.insert(std::vector<uint8_t>(wav.begin() + 44, wav.end())).second) << c.name << " repeats a cue";
    }
}

TEST_F(BuiltContent, IconHoldsTheNineSizes)
{
    std::vector<uint8_t> ico = read_bytes(desktop() / "velmora.ico");
    ASSERT_GE(ico.size(), 6u);
    // The six header bytes are a zero, the type 1 for an icon, and the number of pictures. The
    // count must be exact, because the loop reads nine entries of 16 bytes each.
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u);
    ASSERT_EQ(le16(ico, 4), 9u);
    std::set<uint32_t> sizes;
    for (size_t i = 0; i < 9; i++) {
        size_t entry = 6 + 16 * i;
        // One byte cannot hold 256, so the format writes that side as 0.
        uint32_t side = ico[entry] ? ico[entry] : 256;
        uint32_t bytes = le32(ico, entry + 8), offset = le32(ico, entry + 12);
        sizes.insert(side);
        EXPECT_EQ(le16(ico, entry + 6), 32u) << side << ": 32-bit";
        // Each picture has to lie wholly inside the file before any of its bytes are read.
        ASSERT_LE((size_t)offset + bytes, ico.size()) << side;
        std::string error;
        // The largest picture is stored as a PNG, the others as bitmaps with a 40-byte header, so
        // the two kinds need different checks.
        if (side == 256) {
            Canvas* picture = png_decode(ico.data() + offset, bytes, error);
            ASSERT_NE(picture, nullptr) << error;
            EXPECT_EQ(picture->width, 256u);
            canvas_free(picture);
        } else {
            EXPECT_EQ(le32(ico, offset + 4), side) << "bitmap width";
            EXPECT_EQ(le32(ico, offset + 8), side * 2) << "bitmap height counts the mask";
            // The mask has one bit a pixel, with rows padded to four bytes. At side 48 a row takes
            // 8 bytes, so the entry is 40 + 9216 + 384 = 9640 bytes.
            uint32_t mask_row = ((side + 31) / 32) * 4;
            EXPECT_EQ(bytes, 40 + side * side * 4 + mask_row * side) << side;
        }
    }
    // A set drops repeats, so nine entries can match these nine values only if each size occurs
    // once.
    EXPECT_EQ(sizes, (std::set<uint32_t>{16, 24, 32, 48, 64, 72, 96, 128, 256}));
}

// One PNG per size for the desktop, and the window's own icon among the
// runtime files; nothing only a desktop reads travels with the game.
TEST_F(BuiltContent, IconSizesForTheDesktopStayOutOfTheGamesFiles)
{
    for (uint32_t side : {16u, 24u, 32u, 48u, 64u, 72u, 96u, 128u, 256u}) {
        std::string name = std::to_string(side) + "x" + std::to_string(side);
        std::string error;
        Canvas* picture = png_read((desktop() / "hicolor" / name / "apps/velmora.png").string(), error);
        ASSERT_NE(picture, nullptr) << name << ": " << error;
        EXPECT_EQ(picture->width, side);
        EXPECT_EQ(picture->height, side);
        canvas_free(picture);
    }
    // The window's icon is loaded from the runtime folder, in the same format as the game's other
    // pictures.
    Canvas* window_icon = load("img/icon.px");
    EXPECT_EQ(window_icon->width, 64u);
    EXPECT_EQ(window_icon->height, 64u);
    canvas_free(window_icon);
    // The walk covers the whole runtime folder at any depth, so a desktop file is found wherever
    // it was put.
    for (const auto& entry : fs::recursive_directory_iterator(out())) {
        EXPECT_NE(entry.path().extension(), ".ico") << entry.path();
        EXPECT_NE(entry.path().extension(), ".desktop") << entry.path();
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
    }
}

// A second build, here, against the first, the one the build itself made: every
// file the compiler writes comes out with the same bytes.
TEST(AssetCompiler, TwoBuildsGiveIdenticalBytes)
{
    TempDir temp;
    // No desktop folder is passed, so only the runtime files are built and compared.
    ASSERT_EQ(run_assetc(VELMORA_CONTENT_DIR, temp.path() / "again"), 0);
    size_t compared = 0;
    // The walk follows the second build, so a file that only the first folder holds is not
    // compared.
    for (const auto& entry : fs::recursive_directory_iterator(temp.path() / "again")) {
        if (!entry.is_regular_file()) continue;
        fs::path name = fs::relative(entry.path(), temp.path() / "again");
        fs::path first = fs::path(VELMORA_BUILT_ASSETS) / name;
        ASSERT_TRUE(fs::exists(first)) << name << " only in the second build";
        // Comparing inside EXPECT_TRUE keeps the bytes out of the failure message, which gives
        // just the name.
        EXPECT_TRUE(read_bytes(first) == read_bytes(entry.path())) << name << " differs between builds";
        compared++;
    }
    // Without a lower bound, an empty output folder would pass with nothing compared.
    EXPECT_GE(compared, 20u);
}

// The build's manifest lists every file the game reads (the six runtime
// folders, shaders included) as it lies on disk, and nothing that is not there.
TEST(DataManifest, ListsEveryRuntimeFileOfTheBuildAsItIs)
{
    // Manifest paths start from the folder above the assets, so they read assets/img/... and not
    // img/...
    fs::path data = fs::path(VELMORA_BUILT_ASSETS).parent_path();
    char* text = file_read_text((data / MANIFEST_PATH).string().c_str());
    std::vector<ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(manifest_parse(text, &entries, &error)) << error;
    free(text);
    std::set<std::string> listed;
    for (const ManifestEntry& entry : entries) {
        listed.insert(entry.path);
        uint64_t size = 0, checksum = 0;
        // Measures the file afresh, so size and checksum are compared with the disk and not with
        // what the build remembered.
        ASSERT_TRUE(manifest_measure((data / entry.path).string(), &size, &checksum)) << entry.path << " is not there";
        EXPECT_EQ(size, entry.size) << entry.path;
        EXPECT_EQ(checksum, entry.checksum) << entry.path;
    }
    size_t on_disk = 0;
    for (const char* folder : {"img", "videos", "fonts", "shaders", "sounds", "levels"}) {
        for (const auto& file : fs::recursive_directory_iterator(fs::path(VELMORA_BUILT_ASSETS) / folder)) {
            if (!file.is_regular_file()) continue;
            on_disk++;
            std::string path = fs::relative(file.path(), data).generic_string();
            EXPECT_TRUE(listed.count(path)) << path << " is not in the manifest";
        }
    }
    // Each file on disk is checked to be listed above. Equal counts then rule out entries that
    // repeat a path or point outside the six folders.
    EXPECT_EQ(on_disk, entries.size());
}

// The same files give the same manifest, whatever their order or the folder.
TEST(DataManifest, TheSameFilesGiveTheSameBytes)
{
    TempDir temp;
    for (const char* copy : {"a", "b"}) {
        fs::create_directories(temp.path() / copy / "img");
        std::ofstream(temp.path() / copy / "img" / "x.px") << "picture";
        std::ofstream(temp.path() / copy / "level.tx") << "level";
    }
    std::string error;
    // The two calls name the same files in opposite order, and the folders differ too, so neither
    // may leave a trace in the output.
    ASSERT_TRUE(manifest_write(temp.path() / "a", {"img/x.px", "level.tx"}, &error)) << error;
    ASSERT_TRUE(manifest_write(temp.path() / "b", {"level.tx", "img/x.px"}, &error)) << error;
    std::vector<uint8_t> first = read_bytes(temp.path() / "a" / "manifest.txt");
    EXPECT_TRUE(first == read_bytes(temp.path() / "b" / "manifest.txt"));
    // Pins the exact text: a version line, then path, size in bytes and a 16-digit checksum. The
    // assets/ prefix is added by the writer, as the paths passed in do not have it.
    EXPECT_EQ(std::string(first.begin(), first.end()),
              "velmora-data 1\nassets/img/x.px 7 " + hex(fnv1a64("picture", 7)) + "\nassets/level.tx 5 " +
                  hex(fnv1a64("level", 5)) + "\n");
    // A file that cannot be found has to fail the call and be named in the message.
    EXPECT_FALSE(manifest_write(temp.path() / "a", {"missing.px"}, &error));
    EXPECT_NE(error.find("missing.px"), std::string::npos) << error;
}

// A hand-drawn PNG dropped into content/ replaces the typed picture, byte for byte.
TEST(AssetCompiler, PngSourceIsConvertedExactly)
{
    TempDir temp;
    fs::path content = temp.path() / "content";
    // The test works on a copy, so the PNG never lands in the real content folder.
    fs::copy(VELMORA_CONTENT_DIR, content, fs::copy_options::recursive);

    // Opaque, half-transparent and fully transparent pixels, the last with colour
    // bytes that a careless converter would drop.
    std::vector<uint8_t> rgba(20 * 10 * 4);
    // The casts wrap at 256, so i = 40 gives a red of 280 - 256 = 24. The alpha cycles through
    // 255, 128 and 0.
    for (size_t i = 0; i < 200; i++) {
        rgba[i * 4 + 0] = (uint8_t)(i * 7);
        rgba[i * 4 + 1] = (uint8_t)(255 - i);
        rgba[i * 4 + 2] = (uint8_t)(i * 13);
        rgba[i * 4 + 3] = i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 0;
    }
    // The picture is 20 by 10, the size the game's left heart must have, so only the conversion is
    // on trial here.
    fs::path png = content / "img" / "heart_left.png";
    ASSERT_NE(stbi_write_png(png.string().c_str(), 20, 10, 4, rgba.data(), 20 * 4), 0);

    ASSERT_EQ(run_assetc(content, temp.path() / "out"), 0);
    std::vector<uint8_t> px = read_bytes(temp.path() / "out" / "img" / "heart_left.px");
    // A header of two 16-bit sizes comes before the raw pixels: 4 + 800 = 804 bytes.
    ASSERT_EQ(px.size(), 4u + rgba.size());
    EXPECT_EQ(le16(px, 0), 20u);
    EXPECT_EQ(le16(px, 2), 10u);
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), px.begin() + 4));
}

TEST(AssetCompiler, PictureOfTheWrongSizeFailsTheBuild)
{
    TempDir temp;
    fs::path content = temp.path() / "content";
    fs::copy(VELMORA_CONTENT_DIR, content, fs::copy_options::recursive);
    // The pixels are plain opaque white, so the size, 8 by 8 where 20 by 10 is needed, is the only
    // thing wrong with the picture.
    std::vector<uint8_t> rgba(8 * 8 * 4, 255);
    ASSERT_NE(stbi_write_png((content / "img" / "heart_right.png").string().c_str(), 8, 8, 4, rgba.data(), 32), 0);
    EXPECT_NE(run_assetc(content, temp.path() / "out"), 0);
}

TEST(AssetCompiler, EveryCueOfTheTableNeedsItsRecipeAndEveryRecipeACue)
{
    struct Case {
        const char* what;
        const char* file;  // under content/sounds/
        const char* text;  // null: the file removed
        const char* expected;
    };
    // A null text removes the recipe and an empty one leaves an empty file; the two must give
    // different messages.
    const Case cases[] = {
        {"a cue without its recipe", "slide.txt", nullptr, "sounds/slide.txt: missing"},
        {"an empty recipe", "undo.txt", "", "sounds/undo.txt: no tone"},
        {"a recipe no cue plays", "chime.txt", "tone freq=880\n", "sounds/chime.txt: no cue of that name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        fs::path content = temp.path() / "content";
        fs::copy(VELMORA_CONTENT_DIR, content, fs::copy_options::recursive);
        fs::path file = content / "sounds" / c.file;
        if (c.text) {
            std::ofstream(file, std::ios::binary) << c.text;
        } else {
            fs::remove(file);
        }
        // The step is run in this process to read its message, then the whole compiler is run on
        // the same content to show that the error also fails the build.
        ContentBuild build;
        build.content = content;
        build.out = temp.path() / "out";
        build.desktop = temp.path() / "desktop";
        build_sounds(build);
        // This has to stop the test on failure, because the next line reads the first message.
        ASSERT_FALSE(build.errors.empty());
        EXPECT_NE(build.errors[0].find(c.expected), std::string::npos) << build.errors[0];
        EXPECT_NE(run_assetc(content, temp.path() / "out"), 0) << "the build goes on";
    }
}

TEST(AssetCompiler, TilesetMustHoldEveryTileOfTheTable)
{
    struct Case {
        uint32_t width, height;
        const char* expected;  // empty: fits
    };
    const Case cases[] = {
        {200, 20, ""},   {200, 40, ""},   {180, 20, ""},  // 18 columns still hold 15 and 16 side by side
        {200, 25, "10 x 10"},  {0, 20, "10 x 10"},
        {200, 10, "row below"},                    // no pictures at rest
        {160, 20, "side by side"},                 // 15 ends a row, 16 starts the next
        {2560, 20, "at most 255"},
        {60, 20, "tile 15 needs cell 15"},         // 12 cells
    };
    for (const Case& c : cases) {
        // An empty answer means the size fits. Otherwise only a telling part of the message is
        // compared, so its wording can change around it.
        std::string fault = tileset_fault(c.width, c.height);
        if (!*c.expected) EXPECT_EQ(fault, "") << c.width << " x " << c.height;
        else EXPECT_NE(fault.find(c.expected), std::string::npos) << c.width << " x " << c.height << ": " << fault;
    }
}

TEST(PixelMap, CellsArePlacedByNumber)
{
    Palette palette{{'a', rgba(1, 2, 3)}, {'b', rgba(4, 5, 6, 7)}};
    std::string error;
    // Cells of 2 by 1 on a 4 by 2 map are numbered row by row, two to a row. Cell 3 therefore
    // starts at (2, 1) and cell 0 at (0, 0), and they may be given in any order.
    Canvas* map = pixmap_parse("size 4 2\ncell 2 1\n# a comment\nat 3\nab\nat 0\nb.\n", palette, error);
    ASSERT_NE(map, nullptr) << error;
    EXPECT_EQ(canvas_get(map, 0, 0), rgba(4, 5, 6, 7));
    // A dot leaves the pixel zero, and so does a cell that no line mentions, like cell 1 at (2,
    // 0).
    EXPECT_EQ(canvas_get(map, 1, 0), 0u);
    EXPECT_EQ(canvas_get(map, 2, 1), rgba(1, 2, 3));
    EXPECT_EQ(canvas_get(map, 3, 1), rgba(4, 5, 6, 7));
    EXPECT_EQ(canvas_get(map, 2, 0), 0u);
    canvas_free(map);
}

TEST(PixelMap, MistakesAreReportedWithTheirLine)
{
    Palette palette{{'a', rgba(1, 2, 3)}};
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"size 2 1\naz\n", "line 2: key 'z'"},
        {"size 2 1\naaa\n", "line 2: row is 3 wide, expected 2"},
        {"size 2 2\naa\n", "rows missing"},
        {"size 4 1\ncell 2 1\nat 2\naa\n", "line 3: at needs a cell number"},
        {"aa\n", "line 1: the map must begin"},
        {"size 4 1\ncell 3 1\n", "line 2: cell needs"},
    };
    for (const Case& c : cases) {
        std::string error;
        Canvas* map = pixmap_parse(c.text, palette, error);
        EXPECT_EQ(map, nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\ngot: " << error;
        canvas_free(map);
    }
}

TEST(SoundRecipe, MixIsScaledToThePeakAsked)
{
    SoundClip clip;
    std::string error;
    ASSERT_TRUE(sound_synthesise("rate 8000\npeak -6\ntone wave=square length=0.5 freq=100 gain=3\n"
                                 "tone wave=sine start=0.25 length=0.5 freq=300 gain=2\n",
                                 clip, error))
        << error;
    // The second voice starts at 0.25 s and lasts 0.5 s, so the clip ends at 0.75 s: 6000 samples
    // at 8000 a second.
    EXPECT_EQ(clip.samples.size(), 6000u) << "ends with the last voice";
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs((int)s));
    // Gains of 3 and 2 would go far beyond full scale unscaled. A peak of -6 dB is about 16422,
    // and the margin of two leaves room for rounding.
    EXPECT_NEAR(peak, 32767 * std::pow(10.0, -6.0 / 20.0), 2.0);

    // Each recipe breaks one rule: a peak of 0, an unknown wave, a negative length, and a rate
    // with no tone at all.
    for (const char* bad : {"peak 0\ntone length=0.1\n", "tone wave=organ\n", "tone length=-1\n", "rate 22050\n"}) {
        SoundClip rejected;
        EXPECT_FALSE(sound_synthesise(bad, rejected, error)) << bad;
    }
}
