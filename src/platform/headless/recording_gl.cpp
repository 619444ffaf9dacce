// The recording GL: keeps the textures and the quads drawn with them.
#include "platform/headless/recording_gl.h"

#include <cstring>
#include <map>

// Remembers GL calls in place of drawing them. Uploads are kept under the bound texture name, a
// draw joins that texture with the last vertices into a quad of the picture being drawn, a clear
// starts that picture afresh, and headless_gl_show copies it to the shown one. All of it is
// file-wide state, so there is one recording at a time.
static std::map<GLuint, HeadlessTexture> textures;
static GLuint bound_texture = 0;
static float clear_rgb[3] = {0, 0, 0};
static float last_vertices[12] = {};
static HeadlessPicture drawing;
static HeadlessPicture shown;

static void GL_CALL keep_clear_color(GLfloat r, GLfloat g, GLfloat b, GLfloat)
{
    clear_rgb[0] = r;
    clear_rgb[1] = g;
    clear_rgb[2] = b;
}

static void GL_CALL keep_clear(GLbitfield mask)
{
    // The colour is copied at the clear, so a later ClearColor affects only the next one.
    if (!(mask & GL_COLOR_BUFFER_BIT)) return;
    drawing.quads.clear();
    memcpy(drawing.clear, clear_rgb, sizeof clear_rgb);
}

static void GL_CALL keep_bind_texture(GLenum, GLuint texture) { bound_texture = texture; }

static void GL_CALL keep_tex_image(GLenum, GLint level, GLint, GLsizei width, GLsizei height, GLint, GLenum,
                                   GLenum, const void* pixels)
{
    if (level != 0 || width <= 0 || height <= 0) return;
    HeadlessTexture& texture = textures[bound_texture];
    texture.width = (uint32_t)width;
    texture.height = (uint32_t)height;
    // Zeroed first, because GL allows null pixels to reserve storage without filling it.
    texture.pixels.assign((size_t)width * (size_t)height, 0);
    if (pixels) memcpy(texture.pixels.data(), pixels, texture.pixels.size() * 4);
}

static void GL_CALL keep_tex_sub_image(GLenum, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                       GLenum, GLenum, const void* pixels)
{
    auto found = textures.find(bound_texture);
    if (level != 0 || !pixels || found == textures.end()) return;
    HeadlessTexture& texture = found->second;
    // As a real GL: a region outside the texture is refused whole.
    if (x < 0 || y < 0 || width < 0 || height < 0 || (uint32_t)x + (uint32_t)width > texture.width ||
        (uint32_t)y + (uint32_t)height > texture.height) {
        return;
    }
    const uint32_t* source = (const uint32_t*)pixels;
    for (GLsizei row = 0; row < height; row++) {
        // Source rows are packed with no padding. In a texture 8 wide, a region at x 2, y 1 starts
        // at pixel 10.
        memcpy(&texture.pixels[(size_t)(y + row) * texture.width + (size_t)x], source + (size_t)row * width,
               (size_t)width * 4);
    }
}

static void GL_CALL keep_delete_textures(GLsizei n, const GLuint* names)
{
    for (GLsizei i = 0; names && i < n; i++) textures.erase(names[i]);
}

static void GL_CALL keep_buffer_sub_data(GLenum, GLintptr offset, GLsizeiptr size, const void* data)
{
    // Only an upload of all twelve floats at offset 0 replaces the kept vertices.
    if (offset == 0 && size == (GLsizeiptr)sizeof last_vertices && data) memcpy(last_vertices, data, sizeof last_vertices);
}

static void GL_CALL keep_draw_arrays(GLenum, GLint, GLsizei count)
{
    auto found = textures.find(bound_texture);
    if (count < 6 || found == textures.end()) return;
    HeadlessQuad quad;
    // A full copy, so changing or deleting the texture later leaves this quad as it was drawn.
    quad.texture = found->second;
    memcpy(quad.vertices, last_vertices, sizeof last_vertices);
    drawing.quads.push_back(std::move(quad));
}

GlFunctions headless_gl_table()
{
    // Entries not replaced below stay those of the null GL.
    GlFunctions table = gl_null();
    table.ClearColor = keep_clear_color;
    table.Clear = keep_clear;
    table.BindTexture = keep_bind_texture;
    table.TexImage2D = keep_tex_image;
    table.TexSubImage2D = keep_tex_sub_image;
    table.DeleteTextures = keep_delete_textures;
    table.BufferSubData = keep_buffer_sub_data;
    table.DrawArrays = keep_draw_arrays;
    return table;
}

void headless_gl_reset()
{
    textures.clear();
    bound_texture = 0;
    drawing = HeadlessPicture{};
    shown = HeadlessPicture{};
}

// Copies and leaves the drawing in place, so showing again without a clear repeats the picture.
void headless_gl_show() { shown = drawing; }

const HeadlessPicture& headless_gl_shown() { return shown; }
