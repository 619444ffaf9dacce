// Title: an entity (TAG_TITLE) that renders one text once, at its creation, into
// a canvas of its own and draws it centred on its position. The text is not
// kept; the canvas is freed with the title.
#pragma once

#include "core/types.h"

constexpr EntityTag TAG_TITLE = 7;

#include "core/types.h"
#include "graphics/canvas.h"
#include "graphics/font.h"

struct Title {
    Vec3 position;  // world centre and depth
    Canvas* image;  // the rendered text, exactly font_measure's size
};

void title_add(const BitmapFont* font, const char* text, Vec3 position);
void title_draw(void* title);
void title_free(void* title);
