// A line of text over the title band at the top of the board, on a dark bar
// wide enough to hide the title: what the hint says, and how a win went.
#pragma once

#include "graphics/canvas.h"

#include <string>

// The text in the game's font; null for an empty text. The caller frees it.
Canvas* banner_render(const std::string& text);
void banner_draw(const Canvas* line);
