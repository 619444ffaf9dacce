// Text pixel maps: small pictures typed as rows of palette keys, which diff well
// and need no editor. The shared palette gives each key its colour; '.' is
// always transparent. A map may be cut into cells ("cell W H") and each block
// placed into a cell by number ("at N"), which is how sprite sheets are written.
#pragma once

#include "graphics/canvas.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

using Palette = std::map<char, uint32_t>;

constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return (uint32_t)r | ((uint32_t)g << 8) | ((uint32_t)b << 16) | ((uint32_t)a << 24);
}

// Lines "K #rrggbb [name]" or "K #rrggbbaa [name]"; '#' starts a comment
// elsewhere. False with a message naming the line on a malformed entry.
bool palette_parse(std::string_view text, Palette& palette, std::string& error);
// The colour of a key; stops the build (throws std::out_of_range) for a key the
// palette lacks, since drawing code names its colours by key.
uint32_t palette_colour(const Palette& palette, char key);

// A new canvas, or null with a message naming the line at fault.
Canvas* pixmap_parse(std::string_view text, const Palette& palette, std::string& error);
