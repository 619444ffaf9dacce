// The GL the headless host binds: it draws nothing, but keeps the textures it
// is given and, for each frame, the clear colour and the textured quads the
// draw pass asked for, so the capture can compose what a display would show.
#pragma once

#include "graphics/gl.h"

#include <cstdint>
#include <vector>

struct HeadlessTexture {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

struct HeadlessQuad {
    HeadlessTexture texture;
    float vertices[12];
};

// What one frame's draw phase put on the display: the clear, then the quads.
struct HeadlessPicture {
    float clear[3] = {0, 0, 0};
    std::vector<HeadlessQuad> quads;
};

// The table to bind as gl: the null GL with the recording entries in place.
GlFunctions headless_gl_table();
// Forgets every texture and picture, for a fresh run.
void headless_gl_reset();
// The frame drawn since the last clear becomes the one shown; at the present.
void headless_gl_show();
// What the last presented frame showed.
const HeadlessPicture& headless_gl_shown();
