// The OpenGL binding: the types and constants the renderer uses and one table of
// entry points, all called through pointers. The table starts out bound to a GL
// that does nothing (names count up, compiles and links succeed, nothing is
// drawn), so the engine, its tests and the headless host run with no context.
// A platform fills the table from its own loader once its context is current.
#pragma once

#include <cstddef>
#include <cstdint>

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = ptrdiff_t;
using GLintptr = ptrdiff_t;

// Windows' OpenGL uses the stdcall convention (it only matters on 32-bit x86).
#if defined(_WIN32)
#define GL_CALL __stdcall
#else
#define GL_CALL
#endif

constexpr GLenum GL_FALSE = 0;
constexpr GLenum GL_TRUE = 1;
constexpr GLenum GL_TRIANGLES = 0x0004;
constexpr GLenum GL_ONE = 1;
constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr GLenum GL_LEQUAL = 0x0203;
constexpr GLenum GL_CCW = 0x0901;
constexpr GLenum GL_BACK = 0x0405;
constexpr GLenum GL_CULL_FACE = 0x0B44;
constexpr GLenum GL_DEPTH_TEST = 0x0B71;
constexpr GLenum GL_STENCIL_TEST = 0x0B90;
constexpr GLenum GL_ALPHA_TEST = 0x0BC0;
constexpr GLenum GL_BLEND = 0x0BE2;
constexpr GLenum GL_SCISSOR_TEST = 0x0C11;
constexpr GLenum GL_MULTISAMPLE = 0x809D;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
constexpr GLenum GL_FLOAT = 0x1406;
constexpr GLenum GL_RGBA = 0x1908;
constexpr GLenum GL_VERSION = 0x1F02;
constexpr GLenum GL_RENDERER = 0x1F01;
constexpr GLenum GL_NEAREST = 0x2600;
constexpr GLenum GL_TEXTURE_MAG_FILTER = 0x2800;
constexpr GLenum GL_TEXTURE_MIN_FILTER = 0x2801;
constexpr GLenum GL_TEXTURE_WRAP_S = 0x2802;
constexpr GLenum GL_TEXTURE_WRAP_T = 0x2803;
constexpr GLenum GL_CLAMP_TO_EDGE = 0x812F;
constexpr GLenum GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr GLenum GL_PACK_ALIGNMENT = 0x0D05;
constexpr GLenum GL_UNPACK_ALIGNMENT = 0x0CF5;
constexpr GLenum GL_ARRAY_BUFFER = 0x8892;
constexpr GLenum GL_STATIC_DRAW = 0x88E4;
constexpr GLenum GL_FRAGMENT_SHADER = 0x8B30;
constexpr GLenum GL_VERTEX_SHADER = 0x8B31;
constexpr GLenum GL_COMPILE_STATUS = 0x8B81;
constexpr GLenum GL_LINK_STATUS = 0x8B82;
constexpr GLenum GL_INFO_LOG_LENGTH = 0x8B84;

// X(return type, name without the gl prefix, parameter list). The OpenGL 1.1
// functions come first: Windows exports those from opengl32 itself and lists
// only the later ones through wglGetProcAddress.
#define VELMORA_GL_11(X)                                                                       \
    X(void, Clear, (GLbitfield mask))                                                          \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                          \
    X(void, Enable, (GLenum cap))                                                              \
    X(void, Disable, (GLenum cap))                                                             \
    X(void, FrontFace, (GLenum mode))                                                          \
    X(void, CullFace, (GLenum mode))                                                           \
    X(void, DepthFunc, (GLenum func))                                                          \
    X(void, DepthMask, (GLboolean flag))                                                       \
    X(void, BlendFunc, (GLenum sfactor, GLenum dfactor))                                       \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))                       \
    X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height))                        \
    X(void, PixelStorei, (GLenum pname, GLint param))                                          \
    X(void, GenTextures, (GLsizei n, GLuint * textures))                                       \
    X(void, BindTexture, (GLenum target, GLuint texture))                                      \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                         \
    X(void, TexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei width,      \
                         GLsizei height, GLint border, GLenum format, GLenum type,             \
                         const void* pixels))                                                  \
    X(void, TexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset,          \
                            GLsizei width, GLsizei height, GLenum format, GLenum type,         \
                            const void* pixels))                                               \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                               \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                             \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,       \
                         GLenum type, void* pixels))                                           \
    X(void, Finish, ())                                                                        \
    X(const GLubyte*, GetString, (GLenum name))

#define VELMORA_GL_20(X)                                                                       \
    X(GLuint, CreateShader, (GLenum type))                                                     \
    X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string,          \
                           const GLint* length))                                               \
    X(void, CompileShader, (GLuint shader))                                                    \
    X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint * params))                        \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))   \
    X(void, DeleteShader, (GLuint shader))                                                     \
    X(GLuint, CreateProgram, ())                                                               \
    X(void, AttachShader, (GLuint program, GLuint shader))                                     \
    X(void, LinkProgram, (GLuint program))                                                     \
    X(void, GetProgramiv, (GLuint program, GLenum pname, GLint * params))                      \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log)) \
    X(void, UseProgram, (GLuint program))                                                      \
    X(void, DeleteProgram, (GLuint program))                                                   \
    X(GLint, GetAttribLocation, (GLuint program, const GLchar* name))                          \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                         \
    X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                         \
    X(void, BindBuffer, (GLenum target, GLuint buffer))                                        \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))      \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data)) \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                 \
    X(void, EnableVertexAttribArray, (GLuint index))                                           \
    X(void, DisableVertexAttribArray, (GLuint index))                                          \
    X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, \
                                  GLsizei stride, const void* pointer))

#define VELMORA_GL_MEMBER(ret, name, params) ret(GL_CALL* name) params;
struct GlFunctions {
    VELMORA_GL_11(VELMORA_GL_MEMBER)
    VELMORA_GL_20(VELMORA_GL_MEMBER)
};
#undef VELMORA_GL_MEMBER

// The entry points in force; call as gl.Clear(GL_COLOR_BUFFER_BIT).
extern GlFunctions gl;

// Binds the table to the GL that does nothing again.
void gl_bind_null();
// The do-nothing GL, for a host or a test that replaces a few of its entries.
const GlFunctions& gl_null();

// A loader: the address of the entry point with the given full name ("glClear"),
// or null when the platform has none.
using GlLookup = void* (*)(const char* name);

// Fills the table from the loader. Returns the full name of the first entry
// point the loader could not find (the table is then left bound to the null GL),
// or null when every one was found.
const char* gl_load(GlLookup lookup);
