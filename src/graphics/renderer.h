// Presentation of the virtual screen through OpenGL 2.0: the view size, the
// shader program, the quad and the clear.
#pragma once

#include "core/types.h"

// Half the virtual screen in canvas pixels.
extern Vec2 view_half;
// The colour the display is cleared to (bytes R, G, B, A; alpha unused).
extern uint32_t clear_colour;

void view_update();
void renderer_init();
void renderer_clear();
void renderer_shutdown();
