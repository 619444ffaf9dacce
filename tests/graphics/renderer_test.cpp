#include <gtest/gtest.h>

#include "core/platform.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"
#include "graphics/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the renderer last handed the GL, recorded over the null GL.
struct Recorded {
    float vertices[12];
    int vertex_uploads;
    float clear[4];
    GLuint deleted_buffers;
};
Recorded seen;

void record_gl()
{
    gl_bind_null();
    memset(&seen, 0, sizeof seen);
    gl.BufferSubData = [](GLenum, GLintptr offset, GLsizeiptr size, const void* data) {
        ASSERT_EQ(offset, 0);
        ASSERT_EQ(size, (GLsizeiptr)sizeof seen.vertices);
        memcpy(seen.vertices, data, sizeof seen.vertices);
        seen.vertex_uploads++;
    };
    gl.ClearColor = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
        seen.clear[0] = r;
        seen.clear[1] = g;
        seen.clear[2] = b;
        seen.clear[3] = a;
    };
    gl.DeleteBuffers = [](GLsizei n, const GLuint*) { seen.deleted_buffers += (GLuint)n; };
    // The buffer the quad is drawn from is as a new context's.
    renderer.quad_vertices_known = false;
}

void display(uint32_t width, uint32_t height)
{
    engine.screen_width = width;
    engine.screen_height = height;
    view_update();
}

TEST(ViewUpdate, ScaleIsTheWholeNumberOfVirtualScreensWithinOneAndByte)
{
    struct Case {
        uint32_t width, height;
        uint8_t scale;
    };
    const Case cases[] = {
        {1280, 720, 5}, {1920, 1080, 7}, {1366, 768, 5}, {1080, 1920, 4}, {2560, 2560, 10},
        {3840, 2160, 15},
        {200, 100, 1},        // under 144 rows: one display pixel per canvas pixel
        {200, 300, 1},        // portrait under 256 columns
        {100000, 50000, 255},  // beyond what a byte holds
    };
    for (const Case& c : cases) {
        display(c.width, c.height);
        EXPECT_EQ(view_scale(engine.screen_width, engine.screen_height), c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(renderer.view_half.x, (float)c.width / (float)c.scale / 2.0f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(renderer.view_half.y, (float)c.height / (float)c.scale / 2.0f) << c.width << "x" << c.height;
    }
}

// A page sized to this scale shows the whole frame art: width and height both
// hold it, unlike the height-only rule above.
TEST(ViewScale, LargestScaleAtWhichTheWholeFrameFits)
{
    struct Case {
        uint32_t width, height;
        uint8_t scale;
    };
    const Case cases[] = {
        {1280, 720, 5}, {1280, 1024, 5}, {800, 600, 3}, {1366, 768, 5}, {1920, 1080, 7},
        {2560, 1080, 7}, {1080, 1920, 4}, {1279, 720, 4}, {1280, 719, 4},
        {255, 500, 1},         // not one frame wide: still one pixel per pixel
        {100000, 50000, 255},  // beyond what a byte holds
    };
    for (const Case& c : cases) EXPECT_EQ(view_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(QuadDraw, FillsTheDisplayAt720pAndLeavesAOnePixelBorderAt1080p)
{
    record_gl();
    display(1280, 720);
    quad_draw(7, Vec2{0, 0}, size_make(256, 144));
    ASSERT_EQ(seen.vertex_uploads, 1);
    for (int k = 0; k < 12; k++) EXPECT_EQ(seen.vertices[k], QUAD_POSITIONS[k]) << "coordinate " << k;

    display(1920, 1080);
    quad_draw(7, Vec2{0, 0}, size_make(274, 154));
    const float x = 1918.0f / 1920.0f, y = 1078.0f / 1080.0f;
    for (int k = 0; k < 12; k += 2) {
        EXPECT_FLOAT_EQ(seen.vertices[k], QUAD_POSITIONS[k] * x) << "x of vertex " << k / 2;
        EXPECT_FLOAT_EQ(seen.vertices[k + 1], QUAD_POSITIONS[k + 1] * y) << "y of vertex " << k / 2;
    }
}

TEST(QuadDraw, OffCentreQuadIsPlacedInWorldCoordinates)
{
    record_gl();
    display(1280, 720);
    quad_draw(7, Vec2{64, -36}, size_make(128, 72));
    // Centre at half the right half and half the lower half; a quarter of the display.
    const float expected[12] = {0, -1, 1, -1, 1, 0, 0, -1, 1, 0, 0, 0};
    for (int k = 0; k < 12; k++) EXPECT_FLOAT_EQ(seen.vertices[k], expected[k]) << "coordinate " << k;
}

TEST(RendererClear, UsesTheClearColourWithAlphaAlwaysOne)
{
    record_gl();
    struct Case {
        uint32_t colour;
        float r, g, b;
    };
    for (Case c : {Case{0xFF000000u, 0, 0, 0}, Case{0x00000000u, 0, 0, 0},
                   Case{0x00FF8040u, 64 / 255.0f, 128 / 255.0f, 1}}) {
        renderer.clear_colour = c.colour;
        renderer_clear();
        EXPECT_FLOAT_EQ(seen.clear[0], c.r);
        EXPECT_FLOAT_EQ(seen.clear[1], c.g);
        EXPECT_FLOAT_EQ(seen.clear[2], c.b);
        EXPECT_EQ(seen.clear[3], 1.0f);
    }
    renderer.clear_colour = 0;
}

// The clears of one pass as the GL saw them: whether the scissor test was on,
// and its box (GL's, from the bottom-left).
struct ClearSeen {
    bool scissored;
    GLint x, y;
    GLsizei width, height;
};
std::vector<ClearSeen> clears;
bool scissor_on = false;
GLint box[4];

void record_clears()
{
    record_gl();
    clears.clear();
    scissor_on = false;
    gl.Enable = [](GLenum cap) { scissor_on |= cap == GL_SCISSOR_TEST; };
    gl.Disable = [](GLenum cap) { scissor_on &= cap != GL_SCISSOR_TEST; };
    gl.Scissor = [](GLint x, GLint y, GLsizei w, GLsizei h) {
        box[0] = x, box[1] = y, box[2] = w, box[3] = h;
    };
    gl.Clear = [](GLbitfield) { clears.push_back({scissor_on, box[0], box[1], box[2], box[3]}); };
}

// A live screen with a canvas at the view's size, as screen_add would make.
struct LiveScreen {
    ScreenBuffer screen = {};
    explicit LiveScreen()
    {
        screen.canvas = canvas_new(
            size_make((uint32_t)(renderer.view_half.x * 2.0f), (uint32_t)(renderer.view_half.y * 2.0f)));
        renderer.current_screen = &screen;
    }
    ~LiveScreen()
    {
        renderer.current_screen = nullptr;
        canvas_free(screen.canvas);
    }
};

// Unblended, the screen's quad paints every pixel it covers: between them the
// clears and the quad must reach every display pixel, and the clears nothing
// under the quad, at any display size.
TEST(RendererClear, ClearsExactlyTheBorderTheScreensQuadLeaves)
{
    const uint32_t sizes[][2] = {{1280, 720}, {1920, 1080}, {1366, 768}, {1921, 1081}, {3840, 2160},
                                 {1080, 1920}, {200, 100}, {2560, 1080}};
    renderer.clear_colour = 0xFF000000u;
    for (const auto& size : sizes) {
        const uint32_t w = size[0], h = size[1];
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        record_clears();
        display(w, h);
        LiveScreen live;
        renderer_clear();
        quad_draw(1, Vec2{0, 0}, size_make(live.screen.canvas->width, live.screen.canvas->height));
        EXPECT_FALSE(scissor_on) << "the scissor test is left off";
        ASSERT_FALSE(clears.empty()) << "a picture begins with a clear";

        // 1 where a clear reached, 2 where the quad did; from the top-left.
        std::vector<uint8_t> painted((size_t)w * h, 0);
        for (const ClearSeen& c : clears) {
            ASSERT_TRUE(c.scissored) << "a clear of the whole display";
            for (GLint y = c.y; y < c.y + c.height; y++)
                for (GLint x = c.x; x < c.x + c.width; x++) painted[(size_t)(h - 1 - (uint32_t)y) * w + (uint32_t)x] |= 1;
        }
        auto px = [&](float ndc) { return (int64_t)llround(((double)ndc + 1.0) * w / 2.0); };
        auto py = [&](float ndc) { return (int64_t)llround((1.0 - (double)ndc) * h / 2.0); };
        for (int64_t y = std::max<int64_t>(0, py(seen.vertices[5])); y < std::min<int64_t>(h, py(seen.vertices[1])); y++)
            for (int64_t x = std::max<int64_t>(0, px(seen.vertices[0])); x < std::min<int64_t>(w, px(seen.vertices[2])); x++)
                painted[(size_t)y * w + (size_t)x] |= 2;
        size_t bare = 0, twice = 0;
        for (uint8_t p : painted) {
            bare += p == 0;
            twice += p == 3;
        }
        EXPECT_EQ(bare, 0u) << "display pixels neither cleared nor drawn";
        EXPECT_EQ(twice, 0u) << "display pixels cleared under the quad";
    }
}

// Where the clear shows through the quad (blended over another colour), or
// no quad follows it, the whole display is cleared.
TEST(RendererClear, ClearsTheWholeDisplayUnderABlendOrWithNoScreen)
{
    struct Case {
        uint32_t colour;
        bool screen;
        const char* why;
    };
    const Case cases[] = {
        {0xFF9C8E8Eu, true, "blended over a colour"},
        {0xFF000000u, false, "no live screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        record_clears();
        display(1920, 1080);
        renderer.clear_colour = c.colour;
        {
            LiveScreen live;
            if (!c.screen) renderer.current_screen = nullptr;
            renderer_clear();
        }
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_FALSE(clears[0].scissored);
    }
    renderer.clear_colour = 0;
    renderer_clear();  // blending back off for the tests after
}

// The quad's corners go to the GL only when they move, and again on a new
// context, whose buffer holds no quad of ours yet.
TEST(QuadDraw, FillsTheBufferOnlyWhenTheCornersMove)
{
    record_gl();
    display(1280, 720);
    quad_draw(7, Vec2{0, 0}, size_make(256, 144));
    quad_draw(7, Vec2{0, 0}, size_make(256, 144));
    EXPECT_EQ(seen.vertex_uploads, 1);
    quad_draw(7, Vec2{1, 0}, size_make(256, 144));
    EXPECT_EQ(seen.vertex_uploads, 2);
    renderer_init();
    quad_draw(7, Vec2{1, 0}, size_make(256, 144));
    EXPECT_EQ(seen.vertex_uploads, 3);
    renderer_shutdown();
}

TEST(Renderer, InitBuildsTheProgramAndBuffersAndShutdownReleasesThem)
{
    record_gl();
    display(1280, 720);
    renderer_init();
    ASSERT_NE(renderer.pixel_program, nullptr);
    EXPECT_NE(renderer.pixel_program->program, 0);
    EXPECT_NE(renderer.quad_position_buffer, 0u);
    EXPECT_NE(renderer.quad_texcoord_buffer, 0u);
    EXPECT_NE(renderer.quad_position_buffer, renderer.quad_texcoord_buffer);
    renderer_shutdown();
    EXPECT_EQ(renderer.pixel_program, nullptr);
    EXPECT_EQ(renderer.quad_position_buffer, 0u);
    EXPECT_EQ(renderer.quad_texcoord_buffer, 0u);
    EXPECT_EQ(seen.deleted_buffers, 2u);
    renderer_shutdown();  // a second shutdown has nothing left to release
    EXPECT_EQ(seen.deleted_buffers, 2u);
}

TEST(ShaderCheck, NamesTheShaderFileThatCannotBeRead)
{
    gl_bind_null();
    char message[256];
    EXPECT_FALSE(shader_check("no/such/shader", message, sizeof message));
    EXPECT_EQ(std::string(message), "cannot read the shader file no/such/shader.vs");
    EXPECT_FALSE(shader_check("a/base/path/far/too/long/for/the/sixty/four/byte/path/buffers/of/the/loader", message,
                              sizeof message));
    EXPECT_NE(std::string(message).find("too long"), std::string::npos) << message;
}

}  // namespace
