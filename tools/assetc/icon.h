// The program's icon: a Windows .ico holding the nine square sizes the window
// class asks for, each a 32-bit picture, scaled up by whole steps from the
// hand-drawn 16, 24 and 32 pixel maps so every size stays crisp.
#pragma once

#include "graphics/canvas.h"

#include <cstdint>
#include <vector>

constexpr uint32_t ICON_SIZES[] = {16, 24, 32, 48, 64, 72, 96, 128, 256};
// The size the game hands its own window (img/icon.px): large enough for a
// task bar, small enough to stay a few kilobytes.
constexpr uint32_t WINDOW_ICON_SIZE = 64;

// Nearest-neighbour enlargement by a whole factor.
Canvas* canvas_scaled(const Canvas* canvas, uint32_t factor);
// The .ico bytes: below 256 pixels an uncompressed 32-bit bitmap with its
// transparency mask, the 256 picture as PNG, as Windows stores them itself.
std::vector<uint8_t> ico_encode(const std::vector<const Canvas*>& pictures);
