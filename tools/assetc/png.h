// PNG pictures in and out, through stb_image. Pixels cross unchanged: a PNG's
// R, G, B, A bytes are the canvas colour's bytes, so a picture converts exactly.
#pragma once

#include "graphics/canvas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Any PNG stb_image reads (grey, palette, RGB, 16-bit) as 8-bit RGBA; null with
// stb's reason when it cannot be read.
Canvas* png_decode(const uint8_t* data, size_t size, std::string& error);
Canvas* png_read(const std::string& path, std::string& error);
// The canvas scaled up by a whole factor, nearest neighbour, as PNG bytes.
std::vector<uint8_t> png_encode(const Canvas* canvas, uint32_t scale = 1);
