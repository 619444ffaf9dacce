/*
 * Draws a borrowed canvas through a sprite and rendered text through a title, then reads single
 * pixels back from the screen canvas. World positions are from the centre with y upwards, so (x,
 * y) is read at column 128 + x and row 72 - y. The picture and the font belong to the tests, which
 * free them last.
 */
#include "scene/image.h"
#include "scene/title.h"

#include "scene/engine_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t INK = 0xFF2040FFu;

using Images = EngineFrames;

TEST_F(Images, SpriteDrawsABorrowedCanvasThatOutlivesIt)
{
    Canvas* picture = canvas_new(size_make(3, 2));
    canvas_set(picture, 0, 0, INK);
    canvas_set(picture, 2, 1, INK);
    for (int scene = 0; scene < 2; scene++) {
        SCOPED_TRACE(testing::Message() << "scene " << scene);
        // On the second pass this destroys the first scene's sprite, and the same picture still
        // has to draw.
        entity_destroy_all();
        Canvas* screen = add_screen();
        sprite_add(picture, Vec3{10, 20, 0});
        update();
        pool_draw(engine.pool);
        // 3 x 2 centred on (10, 20): world x 9 .. 11, y 21 .. 20.
        EXPECT_EQ(canvas_get(screen, 128 + 9, 72 - 21), INK);
        EXPECT_EQ(canvas_get(screen, 128 + 11, 72 - 20), INK);
        EXPECT_EQ(canvas_get(screen, 128 + 10, 72 - 21), 0u);
    }
    entity_destroy_all();
    EXPECT_EQ(canvas_get(picture, 2, 1), INK);
    canvas_free(picture);
}

// One glyph, 'x': a 2 x 3 block of ink advancing 3 pixels.
BitmapFont* one_glyph_font()
{
    Canvas* sheet = canvas_new(size_make(2, 3));
    for (uint16_t y = 0; y < 3; y++)
        for (uint16_t x = 0; x < 2; x++) canvas_set(sheet, x, y, INK);
    const uint8_t record[16] = {'x', 0, 0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 3, 0};
    return font_parse(record, sizeof record, sheet);
}

TEST_F(Images, TitleRendersItsTextOnceIntoAMeasuredCanvas)
{
    BitmapFont* font = one_glyph_font();
    font->spacing = 1;
    title_add(font, "xx", Vec3{0, 56, 0});
    title_add(font, "?!", Vec3{0, 0, 0});  // no glyphs: transparent, one pixel wide
    PtrList* titles = entity_list(TAG_TITLE);
    ASSERT_EQ(titles->count, 2u);
    const Title* title = (const Title*)titles->items[0];
    // Two glyphs of advance 3 and spacing 1 take 2 * 4 = 8 columns, so the second begins at column
    // 4, and column 2 is a gap.
    EXPECT_EQ(title->image->width, 8u);
    EXPECT_EQ(title->image->height, 3u);
    EXPECT_EQ(canvas_get(title->image, 4, 2), INK);
    EXPECT_EQ(canvas_get(title->image, 2, 0), 0u);
    const Title* empty = (const Title*)titles->items[1];
    EXPECT_EQ(empty->image->width, 1u);
    EXPECT_EQ(empty->image->height, 3u);
    for (uint16_t y = 0; y < 3; y++) EXPECT_EQ(canvas_get(empty->image, 0, y), 0u);
    ptrlist_free(titles);

    // Drawn centred on its position.
    Canvas* screen = add_screen();
    title_draw(entity_find(TAG_TITLE));
    // The 8 x 3 image spans columns 124 to 131 and rows 15 to 17. The second pixel read is image
    // column 5, the last inked one, on the bottom row.
    EXPECT_EQ(canvas_get(screen, 128 - 4, 72 - 57), INK);
    EXPECT_EQ(canvas_get(screen, 128 + 1, 72 - 55), INK);
    font_free(font);
}

}  // namespace
