// High contrast: the two halves in two hues far apart in lightness (a light
// yellow and a deep blue), each outlined in black, on a board floor of a
// middle grey in place of black, so the halves tell apart from each other and
// from the floor by lightness alone, whatever colours the player can see. The
// tiles keep their pictures: each of their states is already told by its
// shape. Done at draw time, from the halves' own pictures.
#pragma once

#include "graphics/canvas.h"

#include <cstdint>

// The board floor in high contrast (bytes R, G, B, A), and as it is otherwise.
constexpr uint32_t CONTRAST_BOARD = 0xFF9C8E8Eu;
constexpr uint32_t NORMAL_BOARD = 0xFF000000u;

// A half's sheet in its high-contrast colours: the left half yellow, the
// right one blue, the outline black. The caller frees it.
Canvas* contrast_half(const Canvas* sheet, bool left);
// Puts the lifetime's halves and board floor in the look the setting asks for.
void contrast_apply();
