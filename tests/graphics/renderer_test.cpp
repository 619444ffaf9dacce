#include <gtest/gtest.h>

#include "core/platform.h"
#include "graphics/gl.h"
#include "graphics/renderer.h"
#include "graphics/view.h"

#include <cstring>
#include <string>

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
