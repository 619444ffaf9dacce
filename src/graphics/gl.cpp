// The GL table, the do-nothing GL it starts bound to, and the loader that
// fills it from a platform's lookup.
#include "graphics/gl.h"

#include <cstring>

// The null GL hands out names like a real one (counting up from 1, never 0) and
// answers every status query with success, so a caller cannot tell it from a
// context that simply shows nothing.
static GLuint null_next_name = 1;

static void GL_CALL null_clear(GLbitfield) {}
static void GL_CALL null_clear_color(GLfloat, GLfloat, GLfloat, GLfloat) {}
static void GL_CALL null_enable(GLenum) {}
static void GL_CALL null_disable(GLenum) {}
static void GL_CALL null_front_face(GLenum) {}
static void GL_CALL null_cull_face(GLenum) {}
static void GL_CALL null_depth_func(GLenum) {}
static void GL_CALL null_depth_mask(GLboolean) {}
static void GL_CALL null_blend_func(GLenum, GLenum) {}
static void GL_CALL null_viewport(GLint, GLint, GLsizei, GLsizei) {}
static void GL_CALL null_pixel_storei(GLenum, GLint) {}

static void GL_CALL null_gen_names(GLsizei n, GLuint* names)
{
    for (GLsizei i = 0; names && i < n; i++) names[i] = null_next_name++;
}

static void GL_CALL null_bind_texture(GLenum, GLuint) {}
static void GL_CALL null_tex_parameteri(GLenum, GLenum, GLint) {}
static void GL_CALL null_tex_image_2d(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                      const void*)
{
}
static void GL_CALL null_tex_sub_image_2d(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum,
                                          GLenum, const void*)
{
}
static void GL_CALL null_delete_names(GLsizei, const GLuint*) {}
static void GL_CALL null_draw_arrays(GLenum, GLint, GLsizei) {}

static void GL_CALL null_read_pixels(GLint, GLint, GLsizei width, GLsizei height, GLenum, GLenum,
                                     void* pixels)
{
    // Nothing was drawn: what is read back is black.
    if (pixels && width > 0 && height > 0) memset(pixels, 0, (size_t)width * (size_t)height * 4);
}

static void GL_CALL null_finish() {}

static const GLubyte* GL_CALL null_get_string(GLenum name)
{
    if (name == GL_VERSION) return (const GLubyte*)"2.0 (no context)";
    return (const GLubyte*)"none";
}

static GLuint GL_CALL null_create_object() { return null_next_name++; }
static GLuint GL_CALL null_create_shader(GLenum) { return null_next_name++; }
static void GL_CALL null_shader_source(GLuint, GLsizei, const GLchar* const*, const GLint*) {}
static void GL_CALL null_object(GLuint) {}

static void GL_CALL null_get_status(GLuint, GLenum pname, GLint* params)
{
    if (!params) return;
    *params = (pname == GL_INFO_LOG_LENGTH) ? 0 : GL_TRUE;
}

static void GL_CALL null_get_info_log(GLuint, GLsizei size, GLsizei* length, GLchar* log)
{
    if (length) *length = 0;
    if (log && size > 0) log[0] = '\0';
}

static void GL_CALL null_attach_shader(GLuint, GLuint) {}

// The two attributes the pixel shader declares get the first two slots; every
// other name is reported as not used, as a real GL would after optimisation.
static GLint GL_CALL null_get_attrib_location(GLuint, const GLchar* name)
{
    if (name && strcmp(name, "vertex_location") == 0) return 0;
    if (name && strcmp(name, "texture_location") == 0) return 1;
    return -1;
}

static GLint GL_CALL null_get_uniform_location(GLuint, const GLchar*) { return -1; }
static void GL_CALL null_bind_buffer(GLenum, GLuint) {}
static void GL_CALL null_buffer_data(GLenum, GLsizeiptr, const void*, GLenum) {}
static void GL_CALL null_buffer_sub_data(GLenum, GLintptr, GLsizeiptr, const void*) {}
static void GL_CALL null_vertex_attrib_pointer(GLuint, GLint, GLenum, GLboolean, GLsizei,
                                               const void*)
{
}

static const GlFunctions NULL_GL = {
    null_clear,
    null_clear_color,
    null_enable,
    null_disable,
    null_front_face,
    null_cull_face,
    null_depth_func,
    null_depth_mask,
    null_blend_func,
    null_viewport,
    null_viewport,  // Scissor: the same parameters, nothing to do
    null_pixel_storei,
    null_gen_names,
    null_bind_texture,
    null_tex_parameteri,
    null_tex_image_2d,
    null_tex_sub_image_2d,
    null_delete_names,
    null_draw_arrays,
    null_read_pixels,
    null_finish,
    null_get_string,
    // 2.0
    null_create_shader,
    null_shader_source,
    null_object,
    null_get_status,
    null_get_info_log,
    null_object,
    null_create_object,
    null_attach_shader,
    null_object,
    null_get_status,
    null_get_info_log,
    null_object,
    null_object,
    null_get_attrib_location,
    null_get_uniform_location,
    null_gen_names,
    null_bind_buffer,
    null_buffer_data,
    null_buffer_sub_data,
    null_delete_names,
    null_object,
    null_object,
    null_vertex_attrib_pointer,
};

GlFunctions gl = NULL_GL;

void gl_bind_null() { gl = NULL_GL; }
const GlFunctions& gl_null() { return NULL_GL; }

const char* gl_load(GlLookup lookup)
{
    GlFunctions loaded = {};
    const char* missing = nullptr;
    // Look every name up in table order; the first one absent is the one named.
#define VELMORA_GL_LOAD(ret, name, params)                                          \
    if (!missing) {                                                                 \
        void* address = lookup ? lookup("gl" #name) : nullptr;                      \
        if (address) {                                                              \
            memcpy(&loaded.name, &address, sizeof address);                         \
        } else {                                                                    \
            missing = "gl" #name;                                                   \
        }                                                                           \
    }
    VELMORA_GL_11(VELMORA_GL_LOAD)
    VELMORA_GL_20(VELMORA_GL_LOAD)
#undef VELMORA_GL_LOAD
    if (missing) return missing;
    gl = loaded;
    return nullptr;
}
