// The headless capture: the picture the last presented frame showed, composed
// from the recording GL's clear and quads as the display's blending would, and
// written as a PNG.
#include "platform/headless/headless.h"

#include "core/platform.h"
#include "graphics/renderer.h"
#include "platform/headless/recording_gl.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Rebuilds in software the picture the last presented frame put on the display, and hands it out
// as a canvas, a PNG or a 64-bit sum. The clear colour and quads come from headless_gl_shown;
// texels are blended over the clear colour as floats from 0 to 1, then packed into opaque pixels
// with red in the low byte. At canvas size the last quad's texture is taken texel for texel, while
// at display size all quads are placed by their vertices in drawing order. headless_shown chooses
// between the two, and its caller must free the canvas.
static float channel(uint32_t colour, int shift) { return (float)((colour >> shift) & 0xFF) / 255.0f; }

// The display's blending: premultiplied source over what is there.
static void blend(float* rgb, uint32_t texel)
{
    float alpha = channel(texel, 24);
    for (int k = 0; k < 3; k++) rgb[k] = std::min(1.0f, channel(texel, 8 * k) + rgb[k] * (1.0f - alpha));
}

static uint32_t pack(const float* rgb)
{
    // Alpha is forced to opaque. The channels must lie in 0 to 1, or one would spill into its
    // neighbour's byte; 0.5 gives 127.5, which rounds to 128.
    uint32_t colour = 0xFF000000u;
    for (int k = 0; k < 3; k++) colour |= (uint32_t)lroundf(rgb[k] * 255.0f) << (8 * k);
    return colour;
}

static Canvas* compose_canvas_size()
{
    const HeadlessPicture& shown = headless_gl_shown();
    // With no quad there is no texture to take a size from, so the view's half extents are doubled
    // instead.
    if (shown.quads.empty()) {
        uint32_t width = (uint32_t)(renderer.view_half.x * 2.0f), height = (uint32_t)(renderer.view_half.y * 2.0f);
        Canvas* picture = canvas_new(size_make(width, height));
        canvas_fill(picture, pack(shown.clear));
        return picture;
    }
    const HeadlessTexture& texture = shown.quads.back().texture;
    Canvas* picture = canvas_new(size_make(texture.width, texture.height));
    for (uint32_t i = 0; i < picture->pixel_count; i++) {
        float rgb[3] = {shown.clear[0], shown.clear[1], shown.clear[2]};
        blend(rgb, texture.pixels[i]);
        picture->pixels[i] = pack(rgb);
    }
    return picture;
}

uint64_t headless_shown_sum()
{
    // What the picture at canvas size is made of: the clear colour and the
    // last quad's texture.
    const HeadlessPicture& shown = headless_gl_shown();
    uint64_t sum = 14695981039346656037ull;
    auto add = [&sum](uint32_t word) { sum = (sum ^ word) * 1099511628211ull; };
    // Each word is mixed in by XOR and a multiply, so the order of the words matters. Without a
    // quad the sum rests on the clear colour alone, not on the view's size.
    add(pack(shown.clear));
    if (shown.quads.empty()) return sum;
    const HeadlessTexture& texture = shown.quads.back().texture;
    add(texture.width);
    add(texture.height);
    for (uint32_t pixel : texture.pixels) add(pixel);
    return sum;
}

static Canvas* compose_display_size()
{
    const HeadlessPicture& shown = headless_gl_shown();
    uint32_t width = engine.screen_width, height = engine.screen_height;
    Canvas* picture = canvas_new(size_make(width, height));
    // Colours stay floats until all quads are blended, so rounding to bytes happens once per
    // pixel.
    std::vector<float> rgb((size_t)width * height * 3);
    for (size_t i = 0; i < (size_t)width * height; i++) memcpy(&rgb[i * 3], shown.clear, sizeof shown.clear);
    for (const HeadlessQuad& quad : shown.quads) {
        float left = 1, right = -1, bottom = 1, top = -1;
        for (int k = 0; k < 12; k += 2) {
            left = std::min(left, quad.vertices[k]);
            right = std::max(right, quad.vertices[k]);
            bottom = std::min(bottom, quad.vertices[k + 1]);
            top = std::max(top, quad.vertices[k + 1]);
        }
        if (right <= left || top <= bottom) continue;
        const HeadlessTexture& texture = quad.texture;
        // Pixel centres inside the quad take the nearest texel, canvas row 0 at
        // the top, as the nearest-neighbour texture does on the display.
        for (uint32_t row = 0; row < height; row++) {
            float y = 1.0f - ((float)row + 0.5f) * 2.0f / (float)height;
            if (y <= bottom || y > top) continue;
            // A 144-row texture filling a 288-row display gives row 3 the value 1.75, so texel row
            // 1, the same as row 2 with 1.25. The min guards against rounding up to one past the
            // last row.
            uint32_t t = std::min(texture.height - 1, (uint32_t)((top - y) / (top - bottom) * (float)texture.height));
            for (uint32_t col = 0; col < width; col++) {
                float x = ((float)col + 0.5f) * 2.0f / (float)width - 1.0f;
                if (x < left || x >= right) continue;
                uint32_t s = std::min(texture.width - 1, (uint32_t)((x - left) / (right - left) * (float)texture.width));
                blend(&rgb[((size_t)row * width + col) * 3], texture.pixels[(size_t)t * texture.width + s]);
            }
        }
    }
    for (size_t i = 0; i < (size_t)width * height; i++) picture->pixels[i] = pack(&rgb[i * 3]);
    return picture;
}

Canvas* headless_shown(bool display_size)
{
    return display_size ? compose_display_size() : compose_canvas_size();
}

bool headless_capture_png(const char* path, bool display_size)
{
    Canvas* picture = headless_shown(display_size);
    std::vector<uint8_t> rgb((size_t)picture->pixel_count * 3);
    for (uint32_t i = 0; i < picture->pixel_count; i++) {
        // The PNG has three bytes per pixel, red first; alpha is dropped, since pack made it
        // opaque.
        for (int k = 0; k < 3; k++) rgb[(size_t)i * 3 + k] = (uint8_t)(picture->pixels[i] >> (8 * k));
    }
    bool written = stbi_write_png(path, (int)picture->width, (int)picture->height, 3, rgb.data(),
                                  (int)picture->width * 3) != 0;
    canvas_free(picture);
    return written;
}
