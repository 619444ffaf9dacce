// The left card's numbers.
#include "game/front/card.h"
#include "game/state.h"
#include "game/board/level.h"

#include "core/engine.h"
#include "core/files.h"
#include "core/engine.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/front/banner.h"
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
    // The clock of play stops here; a level start of the game's own starts it.
    game.run.ticking = false;
    game.card_par = par_read(level);
    // Not cleared first: where this level's picture is transparent, the last
    // one's shows through.
    Rect picture = {(float)((level - 1) * HEART_PICTURE_WIDTH), 0, HEART_PICTURE_WIDTH, HEART_PICTURE_HEIGHT};
    canvas_blit(game.assets.heart_strip, game.assets.heart_broke, picture, Vec2{0, 0});
    if (progress_finished()) card_gild(game.assets.heart_strip);
}

// The heart's reds turned to golds of the same lightness; the lettering and
// the panel's colours stay.
void card_gild(Canvas* picture)
{
    if (!picture) return;
    for (uint32_t i = 0; i < picture->pixel_count; i++) {
        uint32_t p = picture->pixels[i];
        uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
        if (a == 0 || r < g + 60 || r < b + 30) continue;
        // Gold ramp: from a deep amber to a pale gold, by the red's lightness.
        uint32_t light = (r * 2 + g + b) / 4;
        uint32_t gr = light + 50 > 255 ? 255 : light + 50, gg = light * 4 / 5 + 40, gb = light / 4;
        picture->pixels[i] = (a << 24) | (gb << 16) | (gg << 8) | gr;
    }
}

const char* card_number_text(uint32_t value, bool zero_is_none, char* buffer)
{
    if (value == 0 && zero_is_none) return "-";
    snprintf(buffer, 8, "%u", value > 9999 ? 9999u : value);
    return buffer;
}

void card_add()
{
    Card* card = new Card{};
    card->image = canvas_new(size_make(CARD_NUMBERS_W, CARD_NUMBERS_H));
    entity_add(card, TAG_CARD, card_update, card_draw, card_free);
}

void card_update(void*)
{
    const RunClock& run = game.run;
    uint32_t before = (uint32_t)(run.run_ms / 100.0);
    progress_clock_tick(frame_step_ms());
    // The run timer, when it is shown and running, changes every tenth of a
    // second; the card's numbers change only with the moves.
    if (!engine.settings.run_timer || !game.card_shows_moves || !run.run_on || !run.ticking) {
        frame_due_never();
        return;
    }
    uint32_t after = (uint32_t)(run.run_ms / 100.0);
    frame_due_in_ms(after != before ? 0.0 : (double)(after + 1) * 100.0 - run.run_ms);
}

std::string card_split_text(int64_t gain_ms)
{
    uint32_t tenths = (uint32_t)((gain_ms < 0 ? -gain_ms : gain_ms) / 100);
    char buffer[24];
    snprintf(buffer, sizeof buffer, "%c%u.%u", gain_ms < 0 ? '-' : '+', tenths / 10, tenths % 10);
    return buffer;
}

static Canvas* timer_line(const std::string& text, uint32_t ink)
{
    Canvas* line = banner_render(text);
    if (!line) return nullptr;
    for (uint32_t i = 0; i < line->pixel_count; i++)
        if (line->pixels[i] >> 24) line->pixels[i] = ink;
    return line;
}

// The run timer, top right over the backdrop: the run's time while a run is
// on, and under it the last split against the best one (gold when ahead).
static void draw_run_timer(Card* card)
{
    const RunClock& run = game.run;
    if (!engine.settings.run_timer || !game.card_shows_moves || !run.run_on) return;
    uint32_t shown = (uint32_t)(run.run_ms / 100.0);
    std::string split;
    uint32_t split_ink = CARD_INK;
    if (run.split_level && run.split_level + 1 == run.run_next) {
        // The first run through a level has no best to be measured against.
        if (run.split_had_best) split = card_split_text(run.split_gain_ms);
        if (run.split_had_best && run.split_gain_ms < 0) split_ink = CARD_GOLD;
    }
    if (!card->timer || shown != card->timer_shown) {
        canvas_free(card->timer);
        card->timer = timer_line(progress_time_text(shown ? shown * 100 : 1), CARD_INK);
        card->timer_shown = shown;
    }
    if (split != card->split_text || split_ink != card->split_ink) {
        canvas_free(card->split);
        card->split = timer_line(split, split_ink);
        card->split_text = split;
        card->split_ink = split_ink;
    }
    if (card->timer) draw_image(card->timer, Vec3{CARD_TIMER_AT.x, CARD_TIMER_AT.y, CARD_LETTERING_Z});
    if (card->split) draw_image(card->split, Vec3{CARD_TIMER_AT.x, CARD_TIMER_AT.y - 9.0f, CARD_LETTERING_Z});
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
    uint32_t best = progress_level(game.progress, level).best;
    uint32_t values[3] = {game.card_shows_moves ? game.moves : 0u, game.card_par, best};
    if (!card->drawn || card->shown_moves != game.card_shows_moves || memcmp(values, card->shown, sizeof values) != 0) render(card, values);
    draw_cell(card->image, CARD_NUMBERS_AT, Rect{0, 0, (float)CARD_NUMBERS_W, (float)CARD_NUMBERS_H});
    draw_run_timer(card);
}

void card_free(void* object)
{
    Card* card = (Card*)object;
    entity_remove(card);
    canvas_free(card->image);
    canvas_free(card->timer);
    canvas_free(card->split);
    delete card;
}
