// The banner over the title band.
#include "game/front/banner.h"
#include "game/state.h"

#include "core/pool.h"
#include "game/assets.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "scene/title.h"

// A line of text is rendered once into a canvas the caller keeps, then drawn centred on a fixed
// spot over a plain bar. Empty text or a missing font gives null, which draws nothing.
static constexpr uint32_t BANNER_BAR = 0xFF3B1E2A;
static constexpr Vec3 BANNER_AT = {0.0f, 56.0f, 2.0f};

Canvas* banner_render(const std::string& text)
{
    if (text.empty() || !game.assets.font) return nullptr;
    Canvas* line = canvas_new(font_measure(game.assets.font, text.c_str()));
    font_render(game.assets.font, text.c_str(), line);
    return line;
}

void banner_draw(const Canvas* line)
{
    if (!line) return;
    float width = (float)line->width;
    const Title* title = (const Title*)entity_find(TAG_TITLE);
    // The wider of line and title sets the bar: a 40-pixel line over a 100-pixel title gives a
    // half width of 53.
    if (title && title->image && (float)title->image->width > width) width = (float)title->image->width;
    float half_w = width / 2.0f + 3.0f, half_h = (float)line->height / 2.0f + 1.0f;
    for (float y = BANNER_AT.y - half_h; y < BANNER_AT.y + half_h; y++)
        for (float x = BANNER_AT.x - half_w; x < BANNER_AT.x + half_w; x++)
            screen_plot(Vec3{x, y, BANNER_AT.z}, BANNER_BAR);
    draw_image(line, Vec3{BANNER_AT.x, BANNER_AT.y, BANNER_AT.z + 1.0f});
}
