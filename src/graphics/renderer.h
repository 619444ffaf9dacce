// Presentation of the virtual screen through OpenGL 2.0: the view size, the
// shader program, the quad, the screen textures and the clear. Every GL call
// goes through the table in graphics/gl.h, so with no context (the null GL) the
// same code runs and simply shows nothing. The caller owns a ShaderProgram from
// shader_load and releases it with shader_free.
#pragma once

#include "graphics/renderer_state.h"

#include "core/types.h"
#include "graphics/canvas.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t VIRTUAL_WIDTH = 256;
constexpr uint32_t VIRTUAL_HEIGHT = 144;


// The program and the two attributes the quad feeds: its corners and their
// texture coordinates. Locations are 16-bit as the program records them; -1
// where the shader has no active attribute of that name. The sampler keeps its
// default unit 0, so no uniform is looked up.
struct ShaderProgram {
    uint16_t program;  // 0 when no program could be built
    int16_t vertex_location;
    int16_t texture_location;
};

// The shader files are PIXEL_SHADER_BASE with ".vs" and ".fs" appended.
constexpr const char* PIXEL_SHADER_BASE = "assets/shaders/pixel";

extern const float QUAD_POSITIONS[12];
extern const float QUAD_TEXCOORDS[12];

// renderer.view_half from the display and its scale (view_scale, graphics/view.h).
void view_update();
void renderer_init();
void renderer_clear();
void renderer_shutdown();

ShaderProgram* shader_load(const char* base);
uint16_t shader_build(const char* vertex_source, const char* fragment_source);
void shader_free(ShaderProgram* shader);

uint32_t texture_create(const Canvas* canvas);
void texture_update(uint32_t texture, const Canvas* canvas);
void texture_delete(uint32_t texture);
void quad_draw(uint32_t texture, Vec2 centre, Size size);

// For a host at start-up: whether the shaders at base build into a program on
// the current context. Writes a message naming the file and the cause into
// message (and returns false) when they do not.
bool shader_check(const char* base, char* message, size_t message_size);
