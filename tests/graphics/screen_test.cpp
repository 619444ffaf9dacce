#include <gtest/gtest.h>

#include "core/platform.h"
#include "core/pool.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"

#include <cfloat>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t RED = 0xFF0000FFu;
constexpr uint32_t GREEN = 0xFF00FF00u;
constexpr uint32_t BLUE = 0xFFFF0000u;

// A live screen in a fresh pool, for a display of the given size.
class Screen : public ::testing::Test {
protected:
    void open(uint32_t width, uint32_t height)
    {
        gl_bind_null();
        engine.screen_width = width;
        engine.screen_height = height;
        view_update();
        engine.pool = pool_new();
        screen_add();
        ASSERT_NE(renderer.current_screen, nullptr);
    }
    void SetUp() override { open(1280, 720); }
    void TearDown() override
    {
        pool_free(engine.pool);
        engine.pool = nullptr;
        gl_bind_null();
    }

    Canvas* canvas() { return renderer.current_screen->canvas; }
    uint32_t pixel(uint32_t col, uint32_t row) { return canvas()->pixels[col + row * canvas()->width]; }
    float depth(uint32_t col, uint32_t row) { return renderer.current_screen->depth[col + row * canvas()->width]; }
    // Pixels that are not transparent, as (col, row) pairs in row-major order.
    std::vector<std::pair<uint32_t, uint32_t>> drawn()
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (uint32_t row = 0; row < canvas()->height; row++)
            for (uint32_t col = 0; col < canvas()->width; col++)
                if (pixel(col, row)) out.push_back({col, row});
        return out;
    }
};

// A w x h picture whose pixel (i, j) has a colour naming its place.
Canvas* numbered(uint32_t w, uint32_t h)
{
    Canvas* image = canvas_new(size_make(w, h));
    for (uint32_t j = 0; j < h; j++)
        for (uint32_t i = 0; i < w; i++) image->pixels[i + j * w] = 0xFF000000u | (j << 8) | i;
    return image;
}

TEST_F(Screen, CanvasSizeFollowsTheDisplay)
{
    struct Case {
        uint32_t width, height, canvas_width, canvas_height;
    };
    for (Case c : {Case{1280, 720, 256, 144}, Case{1920, 1080, 274, 154}, Case{1366, 768, 273, 153},
                   Case{1080, 1920, 270, 480}}) {
        TearDown();
        open(c.width, c.height);
        EXPECT_EQ(canvas()->width, c.canvas_width) << c.width << "x" << c.height;
        EXPECT_EQ(canvas()->height, c.canvas_height) << c.width << "x" << c.height;
    }
}

TEST_F(Screen, WorldPointsMapToCanvasPixelsAndTruncateAtTheEdges)
{
    struct Case {
        float x, y;
        bool lands;
        uint32_t col, row;
    };
    const Case cases[] = {
        {0, 0, true, 128, 72},          // the centre
        {-128, 72, true, 0, 0},         // top-left corner
        {127, -71, true, 255, 143},     // bottom-right corner
        {127.9f, -71.9f, true, 255, 143},
        {128, 0, false, 0, 0},          // one past the right edge
        {0, -72, false, 0, 0},          // one past the bottom edge
        {-128.5f, 0, true, 0, 72},      // under a pixel left of column 0 truncates into it
        {-129, 0, false, 0, 0},
        {0, 72.5f, true, 128, 0},       // the same above row 0
        {0, 73, false, 0, 0},
        {65536, 0, false, 0, 0},        // far away: dropped, never wrapped back in
        {0, -65536, false, 0, 0},
        {1e30f, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        open(1280, 720);
        screen_plot(Vec3{c.x, c.y, 0}, RED);
        auto pixels = drawn();
        if (c.lands) {
            ASSERT_EQ(pixels.size(), 1u) << "(" << c.x << ", " << c.y << ")";
            EXPECT_EQ(pixels[0], std::make_pair(c.col, c.row)) << "(" << c.x << ", " << c.y << ")";
        } else {
            EXPECT_TRUE(pixels.empty()) << "(" << c.x << ", " << c.y << ") should be dropped";
        }
    }
}

TEST_F(Screen, DepthDecidesAndTiesGoToTheLaterPlot)
{
    screen_draw(renderer.current_screen);  // depth now at its per-frame floor
    screen_plot(Vec3{0, 0, 5}, RED);
    screen_plot(Vec3{0, 0, 5}, GREEN);
    EXPECT_EQ(pixel(128, 72), GREEN) << "equal depth: the later plot wins";
    screen_plot(Vec3{0, 0, 4.999f}, BLUE);
    EXPECT_EQ(pixel(128, 72), GREEN) << "a farther plot is hidden";
    screen_plot(Vec3{0, 0, 9}, 0x00FFFFFFu);
    EXPECT_EQ(pixel(128, 72), GREEN) << "a transparent plot leaves the colour";
    EXPECT_EQ(depth(128, 72), 5.0f) << "and the depth";
    screen_plot(Vec3{0, 0, 6}, 0x01000000u);
    EXPECT_EQ(pixel(128, 72), 0x01000000u) << "any non-zero alpha is drawn as it is";
}

TEST_F(Screen, BeforeTheFirstDrawOnlyNonNegativeDepthShows)
{
    screen_plot(Vec3{0, 0, -1}, RED);
    EXPECT_EQ(pixel(128, 72), 0u);
    screen_plot(Vec3{0, 0, 0}, GREEN);
    EXPECT_EQ(pixel(128, 72), GREEN);
}

TEST_F(Screen, DrawShowsThePictureThenClearsItAndTheDepth)
{
    static std::vector<uint32_t> uploaded;
    static uint32_t uploaded_width, uploaded_height;
    gl.TexSubImage2D = [](GLenum, GLint, GLint, GLint, GLsizei w, GLsizei h, GLenum, GLenum, const void* p) {
        uploaded_width = (uint32_t)w;
        uploaded_height = (uint32_t)h;
        uploaded.assign((const uint32_t*)p, (const uint32_t*)p + (size_t)w * (size_t)h);
    };
    screen_plot(Vec3{-128, 72, 3}, RED);
    screen_draw(renderer.current_screen);
    ASSERT_EQ(uploaded_width, 256u);
    ASSERT_EQ(uploaded_height, 144u);
    EXPECT_EQ(uploaded[0], RED) << "the upload carries what was drawn before the draw";
    EXPECT_TRUE(drawn().empty()) << "the canvas is cleared for the next frame";
    EXPECT_EQ(depth(0, 0), -FLT_MAX);
    screen_plot(Vec3{0, 0, -1e30f}, BLUE);
    EXPECT_EQ(pixel(128, 72), BLUE) << "after the reset any depth shows";
}

// A frame whose picture is the one shown already leaves the display alone (no
// upload, no quad) but still clears the canvas for the next picture; anything
// the display would show differently draws again.
TEST_F(Screen, AFrameShowsAgainOnlyWhatChanged)
{
    static int uploads;
    gl.TexSubImage2D = [](GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) { uploads++; };
    screen_show_forget();
    auto frame = [&](auto draw) {
        draw();
        bool changes = screen_frame_changes();
        uploads = 0;
        screen_draw(renderer.current_screen);
        EXPECT_EQ(uploads, changes ? 1 : 0);
        EXPECT_TRUE(drawn().empty()) << "the canvas is cleared for the next frame either way";
        return changes;
    };
    auto red = [] { screen_plot(Vec3{0, 0, 0}, RED); };
    EXPECT_TRUE(frame(red)) << "the first frame after a forget";
    EXPECT_FALSE(frame(red));
    EXPECT_TRUE(frame([] { screen_plot(Vec3{1, 0, 0}, RED); })) << "one pixel elsewhere";
    EXPECT_TRUE(frame(red));
    EXPECT_FALSE(frame(red));
    uint32_t saved = renderer.clear_colour;
    renderer.clear_colour = 0xFF202020u;
    EXPECT_TRUE(frame(red)) << "another clear colour";
    renderer.clear_colour = saved;
    EXPECT_TRUE(frame(red));
    engine.screen_width = 1920;
    engine.screen_height = 1080;
    view_update();
    screen_fit_view();
    EXPECT_TRUE(frame(red)) << "another display size";
    EXPECT_FALSE(frame(red));
    screen_show_forget();
    EXPECT_TRUE(frame(red)) << "forgotten (a window uncovered, a new context)";
}

// Where the host shows a part of the display at a time, the part is the box
// round the canvas pixels that changed, in display pixels at the quad's scale;
// anything but a change of pixels within the same kind of picture is whole.
TEST_F(Screen, AHostShowingPartsIsGivenTheBoxOfWhatChanged)
{
    renderer.partial_presents = true;
    screen_show_forget();
    auto frame = [&](auto draw) {
        draw();
        screen_frame_changes();
        screen_draw(renderer.current_screen);
    };
    auto two = [] {
        screen_plot(Vec3{-128, 72, 0}, RED);   // canvas pixel (0, 0)
        screen_plot(Vec3{10, -10, 0}, GREEN);  // canvas pixel (138, 82)
    };
    frame(two);
    EXPECT_TRUE(renderer.present_whole) << "the first picture after a forget";
    frame([] {
        screen_plot(Vec3{-128, 72, 0}, RED);
        screen_plot(Vec3{12, -11, 0}, GREEN);  // the green pixel moves to (140, 83)
    });
    ASSERT_FALSE(renderer.present_whole);
    // 1280 x 720 shows the 256 x 144 canvas at 5 x from the top-left corner:
    // canvas pixels 138..140 by 82..83.
    EXPECT_EQ(renderer.present_x, 138 * 5);
    EXPECT_EQ(renderer.present_y, 82 * 5);
    EXPECT_EQ(renderer.present_width, 3u * 5);
    EXPECT_EQ(renderer.present_height, 2u * 5);
    uint32_t saved = renderer.clear_colour;
    renderer.clear_colour = 0xFF202020u;
    frame(two);
    EXPECT_TRUE(renderer.present_whole) << "another clear colour";
    renderer.clear_colour = saved;
    renderer.partial_presents = false;
    frame([] { screen_plot(Vec3{0, 0, 0}, BLUE); });
    EXPECT_TRUE(renderer.present_whole) << "a host that shows only whole pictures";
}

TEST_F(Screen, ImageIsCentredByIntegerHalvingAndCellByFloatHalving)
{
    screen_draw(renderer.current_screen);
    Canvas* sheet = numbered(5, 5);
    draw_image(sheet, Vec3{0, 0, 0});
    // A 5 x 5 image covers world x -2..2 and y 2..-2: columns 126..130, rows 70..74.
    auto image = drawn();
    ASSERT_EQ(image.size(), 25u);
    EXPECT_EQ(image.front(), std::make_pair(126u, 70u));
    EXPECT_EQ(image.back(), std::make_pair(130u, 74u));
    EXPECT_EQ(pixel(126, 70), sheet->pixels[0]);
    EXPECT_EQ(pixel(130, 74), sheet->pixels[24]);

    TearDown();
    open(1280, 720);
    screen_draw(renderer.current_screen);
    draw_cell(sheet, Vec3{0, 0, 0}, Rect{0, 0, 5, 5});
    // The same cell sits half a pixel off: one column left and one row up.
    auto cell = drawn();
    ASSERT_EQ(cell.size(), 25u);
    EXPECT_EQ(cell.front(), std::make_pair(125u, 69u));
    EXPECT_EQ(cell.back(), std::make_pair(129u, 73u));
    EXPECT_EQ(pixel(125, 69), sheet->pixels[0]);
    EXPECT_EQ(pixel(129, 73), sheet->pixels[24]);
    canvas_free(sheet);
}

TEST_F(Screen, EvenImageHasItsExtraColumnLeftAndItsExtraRowAbove)
{
    Canvas* image = numbered(4, 2);
    draw_image(image, Vec3{0, 0, 0});
    auto pixels = drawn();
    ASSERT_EQ(pixels.size(), 8u);
    // Corner at world (-2, 1): columns 126..129, rows 71..72.
    EXPECT_EQ(pixels.front(), std::make_pair(126u, 71u));
    EXPECT_EQ(pixels.back(), std::make_pair(129u, 72u));
    canvas_free(image);
}

TEST_F(Screen, CellReadsItsRectangleOfTheSheetAndSkipsTransparentPixels)
{
    Canvas* sheet = numbered(8, 4);
    sheet->pixels[3 + 1 * 8] = 0;  // a hole inside the cell
    draw_cell(sheet, Vec3{0, 0, 0}, Rect{2, 1, 2, 2});
    // A 2 x 2 cell: corner at world (-1, 1), columns 127..128, rows 71..72.
    EXPECT_EQ(pixel(127, 71), sheet->pixels[2 + 1 * 8]);
    EXPECT_EQ(pixel(128, 71), 0u) << "the transparent sheet pixel is not drawn";
    EXPECT_EQ(pixel(127, 72), sheet->pixels[2 + 2 * 8]);
    EXPECT_EQ(pixel(128, 72), sheet->pixels[3 + 2 * 8]);
    EXPECT_EQ(drawn().size(), 3u);
    canvas_free(sheet);
}

// The board's clip window, and one whose edges fall between pixels.
const ClipWindow BOARD_LIKE = {-55.0, 55.0, 44.0, -66.0};
const ClipWindow BETWEEN_PIXELS = {-20.5, 31.25, 12.75, -40.5};

TEST_F(Screen, ClipWindowIsHalfOpenOnTheRightAndAtTheBottom)
{
    const ClipWindow& clip = BOARD_LIKE;
    Canvas* dot = canvas_new(size_make(1, 1));
    dot->pixels[0] = RED;
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {-55, 0, true}, {55, 0, false}, {54.9f, 0, true}, {-55.1f, 0, false},
        {0, 44, true},  {0, 44.1f, false}, {0, -66, false}, {0, -65.9f, true},
    };
    for (const Case& c : cases) {
        for (bool cell : {false, true}) {
            TearDown();
            open(1280, 720);
            if (cell) {
                // A 1 x 1 cell sits half a pixel off; place it so it lands on (x, y).
                draw_cell_clipped(dot, Vec3{c.x + 0.5f, c.y - 0.5f, 0}, Rect{0, 0, 1, 1}, clip);
            } else {
                draw_image_clipped(dot, Vec3{c.x, c.y, 0}, clip);
            }
            EXPECT_EQ(drawn().size(), c.inside ? 1u : 0u)
                << (cell ? "cell" : "image") << " at (" << c.x << ", " << c.y << ")";
        }
    }
    // Unclipped, the same points outside the window are drawn.
    TearDown();
    open(1280, 720);
    draw_image(dot, Vec3{55, 0, 0});
    draw_cell(dot, Vec3{0.5f, -66.5f, 0}, Rect{0, 0, 1, 1});
    EXPECT_EQ(drawn().size(), 2u);
    canvas_free(dot);
}

TEST_F(Screen, BlackColumnCoversEveryRowAtDepthOne)
{
    struct Case {
        uint32_t width, height, rows;
    };
    for (Case c : {Case{1280, 720, 144}, Case{1920, 1080, 154}}) {
        TearDown();
        open(c.width, c.height);
        screen_draw(renderer.current_screen);
        screen_plot(Vec3{0, 10, 2}, RED);  // nearer than the column
        draw_black_column(0);
        uint32_t col = canvas()->width >> 1;
        uint32_t black = 0;
        for (uint32_t row = 0; row < canvas()->height; row++) {
            if (pixel(col, row) == 0xFF000000u) {
                black++;
                EXPECT_EQ(depth(col, row), 1.0f);
            }
        }
        EXPECT_EQ(black, c.rows - 1) << c.width << "x" << c.height << ": all rows but the nearer pixel";
        EXPECT_EQ(pixel(col, (canvas()->height >> 1) - 10), RED);
        EXPECT_EQ(drawn().size(), c.rows) << "nothing outside the column";
    }
}

// The drawings by their definition: every source pixel plotted on its own,
// columns outer and rows inner.
void plot_image(const Canvas* image, Vec3 pos, const ClipWindow* clip)
{
    float corner_x = pos.x - (float)(image->width >> 1);
    float corner_y = pos.y + (float)(image->height >> 1);
    for (uint32_t i = 0; i < image->width; i++) {
        for (uint32_t j = 0; j < image->height; j++) {
            float x = corner_x + (float)i, y = corner_y - (float)j;
            if (clip && !clip_contains(*clip, x, y)) continue;
            screen_plot(Vec3{x, y, pos.z}, canvas_get(image, (uint16_t)i, (uint16_t)j));
        }
    }
}

void plot_cell(const Canvas* sheet, Vec3 pos, Rect cell, const ClipWindow* clip)
{
    float corner_x = pos.x - cell.w / 2.0f;
    float corner_y = pos.y + cell.h / 2.0f;
    for (uint32_t i = 0; (float)i < cell.w; i++) {
        for (uint32_t j = 0; (float)j < cell.h; j++) {
            float x = corner_x + (float)i, y = corner_y - (float)j;
            if (clip && !clip_contains(*clip, x, y)) continue;
            float sx = (float)i + cell.x, sy = (float)j + cell.y;
            uint32_t colour = 0;
            if (sx > -1.0f && sy > -1.0f && sx < 65536.0f && sy < 65536.0f)
                colour = canvas_get(sheet, (uint16_t)(int32_t)sx, (uint16_t)(int32_t)sy);
            screen_plot(Vec3{x, y, pos.z}, colour);
        }
    }
}

// The drawing walks rows with each axis worked out once per draw; it must leave
// exactly the pixels and depths that plotting one pixel at a time leaves,
// including the depth ties, the clip window and positions off every edge.
TEST_F(Screen, DrawingLeavesWhatPlottingEachPixelLeaves)
{
    std::mt19937 random(15);
    Canvas* sheet = canvas_new(size_make(23, 17));
    for (uint32_t k = 0; k < sheet->pixel_count; k++)
        sheet->pixels[k] = random() % 3 == 0 ? 0x00FFFFFFu & random() : (uint32_t)random() | 0x01000000u;
    // Where two columns and two rows land on one pixel (the corner cases
    // below), the last source pixel is transparent and the two before it are
    // not: plotted columns first, the one in the next column stays.
    for (uint32_t row : {3u, 5u}) {
        sheet->pixels[3 + row * 23] = 0;
        sheet->pixels[3 + (row - 1) * 23] = 0xFF0000FFu;
        sheet->pixels[2 + row * 23] = 0xFF00FF00u;
    }
    auto position = [&](float spread) {
        std::uniform_real_distribution<float> d(-spread, spread);
        return Vec3{d(random), d(random), (float)(random() % 3)};
    };
    struct Draw {
        int kind;  // 0 image, 1 cell, 2 black band
        const ClipWindow* clip;
        Vec3 pos;
        Rect cell;
    };
    const ClipWindow* const none = nullptr;
    std::vector<Draw> draws = {
        {0, none, {0, 0, 1}, {}},           {0, &BOARD_LIKE, {-50.5f, 40.25f, 1}, {}},
        {0, none, {-130.3f, 70.7f, 2}, {}}, {0, none, {127.5f, -71.5f, 0}, {}},
        {1, none, {0.5f, 0, 1}, {2, 3, 7, 5}},       {1, &BOARD_LIKE, {54, -60, 1}, {0, 0, 23, 17}},
        {1, none, {3, 4, 2}, {20.5f, 15.5f, 6, 6}},  {1, none, {1e6f, 0, 2}, {0, 0, 5, 5}},
        {1, none, {-3, -2, 1}, {-2, -3, 8, 8}},      {2, none, {-40, 7, 0}, {}},
        {2, none, {-300, 300, 0}, {}},               {2, none, {100, 129, 0}, {}},
        // Half a pixel off the top-left corner: two columns and two rows land on
        // column 0 and row 0, so the order of the plots decides what stays.
        {1, none, {-128, 72, 5}, {0, 0, 5, 5}},      {1, none, {-136.5f, 77.5f, 5}, {1, 1, 4, 6}},
        // Whole positions in a window whose edges fall between pixels.
        {0, &BETWEEN_PIXELS, {-20, 12, 1}, {}},      {1, &BETWEEN_PIXELS, {31, -40, 1}, {0, 0, 23, 17}},
    };
    for (int k = 0; k < 300; k++) {
        Rect cell = {(float)(random() % 30) - 4.0f, (float)(random() % 24) - 4.0f, (float)(random() % 12),
                     (float)(random() % 12)};
        if (k % 3 == 1) cell.x += 0.5f;
        const ClipWindow* clip = k % 4 == 0 ? &BOARD_LIKE : k % 4 == 2 ? &BETWEEN_PIXELS : none;
        draws.push_back({k % 3 == 2 ? 2 : k % 3, clip, position(k < 150 ? 70.0f : 150.0f), cell});
    }

    struct Display {
        uint32_t width, height;
    };
    for (Display size : {Display{1280, 720}, Display{1920, 1080}}) {
        TearDown();
        open(size.width, size.height);
        screen_draw(renderer.current_screen);
        ScreenBuffer* drawn_screen = renderer.current_screen;
        screen_add();
        ScreenBuffer* plotted_screen = renderer.current_screen;
        screen_draw(plotted_screen);
        for (const Draw& d : draws) {
            renderer.current_screen = drawn_screen;
            if (d.kind == 0 && d.clip) draw_image_clipped(sheet, d.pos, *d.clip);
            if (d.kind == 0 && !d.clip) draw_image(sheet, d.pos);
            if (d.kind == 1 && d.clip) draw_cell_clipped(sheet, d.pos, d.cell, *d.clip);
            if (d.kind == 1 && !d.clip) draw_cell(sheet, d.pos, d.cell);
            if (d.kind == 2) draw_black_columns((int32_t)d.pos.x, (int32_t)d.pos.y);
            renderer.current_screen = plotted_screen;
            if (d.kind == 0) plot_image(sheet, d.pos, d.clip);
            if (d.kind == 1) plot_cell(sheet, d.pos, d.cell, d.clip);
            for (int32_t x = (int32_t)d.pos.x; d.kind == 2 && x <= (int32_t)d.pos.y; x++) draw_black_column((float)x);
        }
        uint32_t count = plotted_screen->canvas->pixel_count;
        EXPECT_EQ(memcmp(drawn_screen->canvas->pixels, plotted_screen->canvas->pixels, count * 4), 0)
            << size.width << "x" << size.height << ": pixels";
        EXPECT_EQ(memcmp(drawn_screen->depth, plotted_screen->depth, count * 4), 0)
            << size.width << "x" << size.height << ": depths";
    }
    canvas_free(sheet);
}

TEST_F(Screen, DestroyLeavesNoScreenAndDrawingDoesNothing)
{
    ScreenBuffer* screen = renderer.current_screen;
    EXPECT_EQ(entity_find(TAG_SCREEN), screen);
    screen_destroy(screen);
    EXPECT_EQ(renderer.current_screen, nullptr);
    EXPECT_EQ(entity_find(TAG_SCREEN), nullptr);
    Canvas* dot = canvas_new(size_make(1, 1));
    dot->pixels[0] = RED;
    screen_plot(Vec3{0, 0, 0}, RED);
    draw_image(dot, Vec3{0, 0, 0});
    draw_cell(dot, Vec3{0, 0, 0}, Rect{0, 0, 1, 1});
    draw_black_column(0);
    canvas_free(dot);
}

}  // namespace
