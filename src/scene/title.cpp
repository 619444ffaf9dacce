// Titles.
#include "scene/title.h"

#include "core/pool.h"
#include "graphics/screen.h"

#include <cstdlib>

void title_add(const BitmapFont* font, const char* text, Vec3 position)
{
    Title* title = (Title*)calloc(1, sizeof(Title));
    // canvas_new makes a zero side one pixel, so a text with no glyphs still
    // has a (transparent) picture.
    title->image = canvas_new(font_measure(font, text));
    title->position = position;
    font_render(font, text, title->image);
    entity_add(title, TAG_TITLE, nullptr, title_draw, title_free);
}

void title_draw(void* object)
{
    const Title* title = (const Title*)object;
    draw_image(title->image, title->position);
}

void title_free(void* object)
{
    Title* title = (Title*)object;
    entity_remove(title);
    canvas_free(title->image);
    free(title);
}
