// Presentation. Not drawn yet: the lifetime already calls these at the right
// moments, and they come to life with the GL renderer.
#include "graphics/renderer.h"

Vec2 view_half = {0.0f, 0.0f};
uint32_t clear_colour = 0;

void view_update() {}
void renderer_init() {}
void renderer_clear() {}
void renderer_shutdown() {}
