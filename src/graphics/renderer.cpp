// Presentation: the virtual-screen size, the pixel shader program, the quad
// buffers and the screen textures, all through the GL table.
#include "graphics/renderer.h"

#include "core/files.h"
#include "core/platform.h"
#include "graphics/gl.h"
#include "graphics/screen.h"
#include "graphics/view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

Renderer renderer;

// Whether the quad is blended over the clear: only a clear colour other than
// black needs it, since over black the canvas's colours are what shows.
static bool blending = false;
static bool scissoring = false;


const float QUAD_POSITIONS[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
// Bottom vertices sample t = 1 and top ones t = 0: canvas row 0, the first row
// uploaded, is shown at the top of the display.
const float QUAD_TEXCOORDS[12] = {0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0};

constexpr GLsizeiptr QUAD_BYTES = sizeof QUAD_POSITIONS;

void view_update()
{
    float scale = (float)view_scale(engine.screen_width, engine.screen_height);
    renderer.view_half.x = ((float)engine.screen_width / scale) / 2.0f;
    renderer.view_half.y = ((float)engine.screen_height / scale) / 2.0f;
}

static uint32_t quad_buffer_create(const float* vertices)
{
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, QUAD_BYTES, vertices, GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

void renderer_init()
{
    // A new context shows nothing yet: the first frame draws whatever it holds.
    screen_show_forget();
    renderer.quad_position_buffer = quad_buffer_create(QUAD_POSITIONS);
    renderer.quad_texcoord_buffer = quad_buffer_create(QUAD_TEXCOORDS);

    gl.FrontFace(GL_CCW);
    gl.CullFace(GL_BACK);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_ALPHA_TEST);
    gl.Disable(GL_STENCIL_TEST);
    gl.Disable(GL_MULTISAMPLE);
    // The quad's texels are composited over the cleared display as
    // premultiplied colours: alpha 0 leaves the clear colour, 255 replaces it.
    // Over black that is the texel's own colour, so blending is switched on
    // only for another clear colour (renderer_clear).
    gl.Disable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blending = false;
    gl.Disable(GL_SCISSOR_TEST);
    scissoring = false;

    if (renderer.pixel_program) shader_free(renderer.pixel_program);
    renderer.pixel_program = shader_load(PIXEL_SHADER_BASE);
    gl.UseProgram(renderer.pixel_program->program);
    gl.EnableVertexAttribArray((GLuint)renderer.pixel_program->vertex_location);
    gl.EnableVertexAttribArray((GLuint)renderer.pixel_program->texture_location);
    // Made once: the position binding is renewed by quad_draw when the quad moves.
    gl.BindBuffer(GL_ARRAY_BUFFER, renderer.quad_texcoord_buffer);
    gl.VertexAttribPointer((GLuint)renderer.pixel_program->texture_location, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    renderer.quad_vertices_known = false;
}

void renderer_clear()
{
    float r = (float)(renderer.clear_colour & 0xFF) / 255.0f;
    float g = (float)((renderer.clear_colour >> 8) & 0xFF) / 255.0f;
    float b = (float)((renderer.clear_colour >> 16) & 0xFF) / 255.0f;
    gl.ClearColor(r, g, b, 1.0f);
    // Where the host keeps its back buffer and shows a part of it, the picture
    // is drawn only where it changed: the clear and the screen's quad both
    // stay inside that box.
    bool part = renderer.partial_presents && !renderer.present_whole;
    if (part) {
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(renderer.present_x, (GLint)engine.screen_height - renderer.present_y - (GLint)renderer.present_height,
                   (GLsizei)renderer.present_width, (GLsizei)renderer.present_height);
    } else if (scissoring) {
        gl.Disable(GL_SCISSOR_TEST);
    }
    scissoring = part;
    // The whole display, also under the screen's quad: a clear at the start of
    // a picture is the case GL drivers make cheap (llvmpipe spent more CPU a
    // frame with only the border the quad leaves cleared).
    gl.Clear(GL_COLOR_BUFFER_BIT);
    bool blend = (renderer.clear_colour & 0x00FFFFFFu) != 0;
    if (blend != blending) {
        if (blend) {
            gl.Enable(GL_BLEND);
        } else {
            gl.Disable(GL_BLEND);
        }
        blending = blend;
    }
}

void renderer_shutdown()
{
    if (renderer.pixel_program) {
        gl.DisableVertexAttribArray((GLuint)renderer.pixel_program->vertex_location);
        gl.DisableVertexAttribArray((GLuint)renderer.pixel_program->texture_location);
    }
    gl.UseProgram(0);
    shader_free(renderer.pixel_program);
    renderer.pixel_program = nullptr;
    if (renderer.quad_position_buffer) gl.DeleteBuffers(1, &renderer.quad_position_buffer);
    if (renderer.quad_texcoord_buffer) gl.DeleteBuffers(1, &renderer.quad_texcoord_buffer);
    renderer.quad_position_buffer = 0;
    renderer.quad_texcoord_buffer = 0;
    renderer.quad_vertices_known = false;
}

// Both shader paths fit 64 bytes, or the base is treated as naming no file.
constexpr size_t SHADER_PATH_BYTES = 64;

static bool shader_path(char* path, const char* base, const char* suffix)
{
    int n = snprintf(path, SHADER_PATH_BYTES, "%s%s", base ? base : "", suffix);
    return n > 0 && (size_t)n < SHADER_PATH_BYTES;
}

static char* shader_text(const char* base, const char* suffix)
{
    char path[SHADER_PATH_BYTES];
    if (!shader_path(path, base, suffix)) return (char*)calloc(1, 1);
    return file_read_text(path);
}

ShaderProgram* shader_load(const char* base)
{
    ShaderProgram* shader = (ShaderProgram*)calloc(1, sizeof(ShaderProgram));
    char* vertex_text = shader_text(base, ".vs");
    char* fragment_text = shader_text(base, ".fs");
    shader->program = shader_build(vertex_text, fragment_text);
    free(vertex_text);
    free(fragment_text);
    if (shader->program == 0) return shader;

    GLuint program = shader->program;
    shader->vertex_location = (int16_t)gl.GetAttribLocation(program, "vertex_location");
    shader->texture_location = (int16_t)gl.GetAttribLocation(program, "texture_location");
    return shader;
}

static GLuint shader_compile(GLenum kind, const char* source)
{
    GLuint shader = gl.CreateShader(kind);
    const GLchar* sources[1] = {source ? source : ""};
    gl.ShaderSource(shader, 1, sources, nullptr);
    gl.CompileShader(shader);
    return shader;
}

static bool compiled(GLuint shader)
{
    GLint status = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status != GL_FALSE;
}

// The first line of a GL info log, for a one-line message.
static void first_log_line(char* out, size_t size, GLsizei length)
{
    if (length < 0) length = 0;
    if ((size_t)length >= size) length = (GLsizei)size - 1;
    out[length] = '\0';
    char* end = strpbrk(out, "\r\n");
    if (end) *end = '\0';
}

// The one way a program is built, for the game and for the start-up check:
// compile both shaders, link, let the shaders go. On failure returns 0 and, when
// a message is asked for, names the file (names[0] the vertex shader's, names[1]
// the fragment shader's) and the first line of the driver's log.
static GLuint program_build(const char* const sources[2], const char* const names[2], char* message,
                            size_t message_size)
{
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    GLuint shaders[2] = {0, 0};
    char log[512] = "";
    GLsizei length = 0;
    bool ok = true;
    for (int k = 0; k < 2 && ok; k++) {
        shaders[k] = shader_compile(kinds[k], sources[k]);
        if (compiled(shaders[k])) continue;
        ok = false;
        if (!message) continue;
        gl.GetShaderInfoLog(shaders[k], sizeof log, &length, log);
        first_log_line(log, sizeof log, length);
        snprintf(message, message_size, "the shader %s does not compile: %s", names[k], log);
    }
    GLuint program = 0;
    if (ok) {
        program = gl.CreateProgram();
        gl.AttachShader(program, shaders[0]);
        gl.AttachShader(program, shaders[1]);
        gl.LinkProgram(program);
        GLint linked = GL_FALSE;
        gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked == GL_FALSE) {
            if (message) {
                gl.GetProgramInfoLog(program, sizeof log, &length, log);
                first_log_line(log, sizeof log, length);
                snprintf(message, message_size, "the shaders %s and %s do not link: %s", names[0], names[1], log);
            }
            gl.DeleteProgram(program);
            program = 0;
        }
    }
    for (GLuint shader : shaders) {
        if (shader) gl.DeleteShader(shader);
    }
    gl.UseProgram(0);
    return program;
}

uint16_t shader_build(const char* vertex_source, const char* fragment_source)
{
    const char* const sources[2] = {vertex_source, fragment_source};
    const char* const names[2] = {"vertex", "fragment"};
    return (uint16_t)program_build(sources, names, nullptr, 0);
}

void shader_free(ShaderProgram* shader)
{
    if (!shader) return;
    gl.UseProgram(0);
    if (shader->vertex_location != -1) gl.DisableVertexAttribArray((GLuint)shader->vertex_location);
    if (shader->texture_location != -1) gl.DisableVertexAttribArray((GLuint)shader->texture_location);
    gl.DeleteProgram(shader->program);
    free(shader);
}

uint32_t texture_create(const Canvas* canvas)
{
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    if (canvas) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, (GLsizei)canvas->width, (GLsizei)canvas->height, 0,
                      GL_RGBA, GL_UNSIGNED_BYTE, canvas->pixels);
    }
    return texture;
}

void texture_update(uint32_t texture, const Canvas* canvas)
{
    if (!canvas) return;
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, (GLsizei)canvas->width, (GLsizei)canvas->height, GL_RGBA,
                     GL_UNSIGNED_BYTE, canvas->pixels);
}

void texture_delete(uint32_t texture)
{
    GLuint name = texture;
    gl.DeleteTextures(1, &name);
}

void quad_draw(uint32_t texture, Vec2 centre, Size size)
{
    // Before view_update there is no virtual screen to place the quad on.
    if (renderer.view_half.x == 0.0f || renderer.view_half.y == 0.0f) return;
    gl.UseProgram(renderer.pixel_program ? renderer.pixel_program->program : 0);
    gl.BindTexture(GL_TEXTURE_2D, texture);

    // Placed in whole display pixels, so every canvas pixel covers exactly a
    // scale x scale block. Without a display size (a test that only set the
    // view) the virtual screen is the display.
    uint32_t display_width = engine.screen_width, display_height = engine.screen_height;
    uint32_t scale = view_scale(display_width, display_height);
    if (display_width == 0 || display_height == 0) {
        display_width = (uint32_t)(renderer.view_half.x * 2.0f);
        display_height = (uint32_t)(renderer.view_half.y * 2.0f);
        scale = 1;
    }
    PixelRect rect = view_pixel_rect(display_width, display_height, scale, centre.x, centre.y, size_width(size),
                                     size_height(size));
    double w = (double)display_width, h = (double)display_height;
    float left = (float)(2.0 * rect.x / w - 1.0);
    float right = (float)(2.0 * ((double)rect.x + rect.width) / w - 1.0);
    float top = (float)(1.0 - 2.0 * rect.y / h);
    float bottom = (float)(1.0 - 2.0 * ((double)rect.y + rect.height) / h);
    // Two counter-clockwise triangles in the order of QUAD_POSITIONS, so each
    // vertex meets its texture coordinate.
    const float vertices[12] = {
        left, bottom, right, bottom, right, top, left, bottom, right, top, left, top,
    };
    // The screen's quad is the same frame after frame: the buffer is filled
    // only when the corners move.
    if (!renderer.quad_vertices_known || memcmp(vertices, renderer.quad_vertices, sizeof vertices) != 0) {
        gl.BindBuffer(GL_ARRAY_BUFFER, renderer.quad_position_buffer);
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, QUAD_BYTES, vertices);
        GLuint location = renderer.pixel_program ? (GLuint)renderer.pixel_program->vertex_location : 0;
        gl.VertexAttribPointer(location, 2, GL_FLOAT, GL_TRUE, 0, nullptr);
        memcpy(renderer.quad_vertices, vertices, sizeof vertices);
        renderer.quad_vertices_known = true;
    }
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
}

bool shader_check(const char* base, char* message, size_t message_size)
{
    if (!message || message_size == 0) return false;
    message[0] = '\0';
    char paths[2][SHADER_PATH_BYTES];
    if (!shader_path(paths[0], base, ".vs") || !shader_path(paths[1], base, ".fs")) {
        snprintf(message, message_size, "the shader path %s is too long", base ? base : "");
        return false;
    }
    char* texts[2] = {file_read_text(paths[0]), file_read_text(paths[1])};
    bool ok = true;
    for (int k = 0; k < 2 && ok; k++) {
        if (texts[k][0] != '\0') continue;
        snprintf(message, message_size, "cannot read the shader file %s", paths[k]);
        ok = false;
    }
    GLuint program = 0;
    if (ok) {
        const char* const sources[2] = {texts[0], texts[1]};
        const char* const names[2] = {paths[0], paths[1]};
        program = program_build(sources, names, message, message_size);
        ok = program != 0;
    }
    const char* needed[2] = {"vertex_location", "texture_location"};
    for (const char* name : needed) {
        if (ok && gl.GetAttribLocation(program, name) < 0) {
            snprintf(message, message_size, "the shader %s has no attribute %s", paths[0], name);
            ok = false;
        }
    }
    if (program) gl.DeleteProgram(program);
    free(texts[0]);
    free(texts[1]);
    return ok;
}
