// The drawing layer's own state, in one record: the virtual screen's size and
// clear colour, the shader program and quad buffers made for the GL context,
// and the screen buffer being drawn into. One per layer that keeps state, as
// the engine's record in core and the game's in the game: this layer sees the
// one below and is seen by the ones above.
#pragma once

#include "core/types.h"

#include <cstdint>

struct ShaderProgram;
struct ScreenBuffer;

struct Renderer {
    Vec2 view_half = {0.0f, 0.0f};  // half the virtual screen in canvas pixels
    uint32_t clear_colour = 0;      // bytes R, G, B, A (alpha unused)
    ShaderProgram* pixel_program = nullptr;
    uint32_t quad_position_buffer = 0;
    uint32_t quad_texcoord_buffer = 0;
    // The corners the position buffer holds since quad_draw last filled it;
    // not known after renderer_init until the first quad is drawn.
    bool quad_vertices_known = false;
    float quad_vertices[12] = {};
    ScreenBuffer* current_screen = nullptr;  // the screen buffer of the running lifetime
    // The host shows a part of the display at a time, its back buffer kept
    // (set by the host for its context): each new picture is drawn only where
    // it differs from the one before, inside present_region.
    bool partial_presents = false;
    // Where the picture about to be shown differs from the one shown, in
    // display pixels from the top-left; the whole display when it is not known.
    int32_t present_x = 0, present_y = 0;
    uint32_t present_width = 0, present_height = 0;
    bool present_whole = true;
};

extern Renderer renderer;
