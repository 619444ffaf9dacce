// The left card's numbers.
#include "game/front/card.h"
#include "game/state.h"
#include "game/board/level.h"

#include "core/files.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/front/flow.h"
#include "game/board/history.h"
#include "game/front/progress.h"
#include "graphics/font.h"
#include "graphics/screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>


// The numbers' rows are 11 pixels apart, lined up with the labels in the
// strip's art.
static constexpr uint32_t ROW_PITCH = 11;

uint16_t par_read(uint8_t level)
{
    char* text = file_read_text(level_file(level, ".par").c_str());
    char* end = nullptr;
    long par = strtol(text, &end, 10);
    bool whole = end != text && (*end == '\0' || *end == '\n' || *end == '\r');
    free(text);
    return whole && par > 0 && par <= 65535 ? (uint16_t)par : 0;
}

void card_show_level(uint8_t level, bool shows_moves)
{
    game.card_level = level;
    game.card_shows_moves = shows_moves;
    game.card_par = par_read(level);
    // Not cleared first: where this level's picture is transparent, the last
    // one's shows through.
    Rect picture = {(float)((level - 1) * HEART_PICTURE_WIDTH), 0, HEART_PICTURE_WIDTH, HEART_PICTURE_HEIGHT};
    canvas_blit(game.assets.heart_strip, game.assets.heart_broke, picture, Vec2{0, 0});
}

const char* card_number_text(uint32_t value, bool zero_is_none, char* buffer)
{
    if (value == 0 && zero_is_none) return "-";
    snprintf(buffer, 8, "%u", value > 9999 ? 9999u : value);
    return buffer;
}

void card_add()
{
    Card* card = (Card*)calloc(1, sizeof(Card));
    card->image = canvas_new(size_make(CARD_NUMBERS_W, CARD_NUMBERS_H));
    entity_add(card, TAG_CARD, nullptr, card_draw, card_free);
}

static void render(Card* card, const uint32_t values[3])
{
    const BitmapFont* font = game.assets.font;
    canvas_clear(card->image);
    for (int row = 0; row < 3; row++) {
        char buffer[8];
        const char* text = card_number_text(values[row], row > 0 || !game.card_shows_moves, buffer);
        Canvas* line = canvas_new(font_measure(font, text));
        font_render(font, text, line);
        // The font's spacing trails the last glyph: right-align the ink.
        float x = (float)CARD_NUMBERS_W - (float)line->width + (font ? (float)font->spacing : 0.0f);
        canvas_blit(card->image, line, Rect{0, 0, (float)line->width, (float)line->height},
                    Vec2{x, (float)(1 + row * ROW_PITCH)});
        canvas_free(line);
        card->shown[row] = values[row];
    }
    card->shown_moves = game.card_shows_moves;
    card->drawn = true;
}

void card_draw(void* object)
{
    Card* card = (Card*)object;
    uint8_t level = game.card_level;
    uint32_t best = level >= 1 && level <= level_count() ? game.progress.best[level] : 0;
    uint32_t values[3] = {game.card_shows_moves ? game.moves : 0u, game.card_par, best};
    if (!card->drawn || card->shown_moves != game.card_shows_moves || memcmp(values, card->shown, sizeof values) != 0) render(card, values);
    draw_cell(card->image, CARD_NUMBERS_AT, Rect{0, 0, (float)CARD_NUMBERS_W, (float)CARD_NUMBERS_H});
}

void card_free(void* object)
{
    Card* card = (Card*)object;
    entity_remove(card);
    canvas_free(card->image);
    free(card);
}
