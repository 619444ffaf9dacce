// The virtual screen's placement: the whole scale at which the frame fits both
// ways, and a quad on whole display pixels, centred, at every display size.
#include "core/platform.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "graphics/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Checks that the virtual screen lands on whole display pixels, first as numbers and then as drawn
// vertices. One table of display sizes drives two tests: the first compares view_place with it,
// the second sets the engine's screen size, draws a quad and turns the uploaded vertices back into
// display pixels. A last test covers the reverse question, how large a window to open in a given
// room.
struct Placed {
    uint32_t width, height;
    uint32_t scale, canvas_width, canvas_height;
    int32_t x, y;
    uint32_t quad_width, quad_height;
    const char* why;
};

// The scale is the smaller of width / 256 and height / 144, rounded down but at least 1; the
// canvas is the display divided by it, and half the remainder, rounded down, is the offset. For
// 2560 x 1080: 10 and 7 give 7, the canvas is 365 x 154, and the remainders 5 and 2 put the quad
// at (2, 1).
const Placed PLACED[] = {
    {800, 600, 3, 266, 200, 1, 0, 798, 600, "the width decides: scale 4 would cut the side panels"},
    {1280, 720, 5, 256, 144, 0, 0, 1280, 720, "exactly five frames"},
    {1280, 1024, 5, 256, 204, 0, 2, 1280, 1020, "5:4, black above and below the frame"},
    {1366, 768, 5, 273, 153, 0, 1, 1365, 765, "the odd pixels go right and below, not half a pixel each side"},
    {1920, 1080, 7, 274, 154, 1, 1, 1918, 1078, "one pixel of border each side"},
    {2560, 1080, 7, 365, 154, 2, 1, 2555, 1078, "ultra-wide: the height decides"},
    {3840, 2160, 15, 256, 144, 0, 0, 3840, 2160, "4K"},
    {2560, 1440, 10, 256, 144, 0, 0, 2560, 1440, "a high-DPI drawable twice a 1280 x 720 window"},
    {200, 100, 1, 200, 100, 0, 0, 200, 100, "smaller than the frame: one to one, cropped"},
};

TEST(ViewPlace, WholeScaleFittingBothWaysAndAQuadOnWholePixels)
{
    for (const Placed& c : PLACED) {
        ViewPlacement v = view_place(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ": " << c.why);
        EXPECT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.canvas_width, c.canvas_width);
        EXPECT_EQ(v.canvas_height, c.canvas_height);
        EXPECT_EQ(v.quad_x, c.x);
        EXPECT_EQ(v.quad_y, c.y);
        EXPECT_EQ(v.quad_width, c.quad_width);
        EXPECT_EQ(v.quad_height, c.quad_height);
        EXPECT_GE(v.quad_width, c.width < 256 ? c.width : 256u) << "the frame's width is whole";
    }
}

// At namespace scope because the upload stub below captures nothing and could not reach a local
// array.
float vertices[12];

TEST(QuadDraw, EdgesFallOnDisplayPixelBoundariesAtEverySize)
{
    gl_bind_null();
    // Ignores the offset and size it is given: an upload must hold at least twelve floats, and a
    // later one replaces an earlier one.
    gl.BufferSubData = [](GLenum, GLintptr, GLsizeiptr, const void* data) { memcpy(vertices, data, sizeof vertices); };
    for (const Placed& c : PLACED) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // view_update takes no arguments, so the size must be in engine before the call.
        engine.screen_width = c.width;
        engine.screen_height = c.height;
        view_update();
        ASSERT_EQ(view_scale(c.width, c.height), c.scale);
        // An odd canvas needs its half pixel kept: 273 is 136.5 doubled, while a half cut to 136
        // would give 272.
        ASSERT_EQ((uint32_t)(renderer.view_half.x * 2.0f), c.canvas_width);
        ASSERT_EQ((uint32_t)(renderer.view_half.y * 2.0f), c.canvas_height);
        quad_draw(1, Vec2{0, 0}, size_make(c.canvas_width, c.canvas_height));
        // Back from normalised coordinates to display pixels from the top-left.
        auto px = [&](float ndc) { return ((double)ndc + 1.0) * c.width / 2.0; };
        auto py = [&](float ndc) { return (1.0 - (double)ndc) * c.height / 2.0; };
        // Positions are x, y pairs: the first vertex gives left and bottom, the second right, the
        // third top.
        const double left = px(vertices[0]), right = px(vertices[2]), bottom = py(vertices[1]), top = py(vertices[5]);
        // The tolerance absorbs float rounding yet catches a half-pixel shift: 1365 centred
        // exactly in 1366 would start at 0.5, not 0.
        EXPECT_NEAR(left, c.x, 1e-3);
        EXPECT_NEAR(right, c.x + (double)c.quad_width, 1e-3);
        EXPECT_NEAR(top, c.y, 1e-3);
        EXPECT_NEAR(bottom, c.y + (double)c.quad_height, 1e-3);
    }
    // engine outlives this test, so the size is cleared for whichever test runs next.
    engine.screen_width = engine.screen_height = 0;
}

// Unlike the canvas, the window is an exact multiple of 256 x 144. A room of 1280 x 690 allows 5
// across but 4 down, hence 1024 x 576.
TEST(ViewWindowSize, LargestWholeScaleThatFitsTheRoomLeft)
{
    struct Case {
        uint32_t room_width, room_height, scale, width, height;
    } cases[] = {
        {1920, 1080 - 30, 7, 1792, 1008},  // a 1080p desktop less a title bar
        {1366, 768 - 30, 5, 1280, 720},
        {1280, 1024 - 30, 5, 1280, 720},
        {1280, 720 - 30, 4, 1024, 576},    // the frame must not be cut: one step down
        {200, 100, 1, 256, 144},           // never below scale 1
    };
    for (const Case& c : cases) {
        WindowSize size = view_window_size(c.room_width, c.room_height);
        EXPECT_EQ(size.scale, c.scale) << c.room_width << "x" << c.room_height;
        EXPECT_EQ(size.width, c.width) << c.room_width << "x" << c.room_height;
        EXPECT_EQ(size.height, c.height) << c.room_width << "x" << c.room_height;
    }
}

}  // namespace
