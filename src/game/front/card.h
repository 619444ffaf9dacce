// The left card's numbers: the moves of the attempt, the level's par (its
// shortest solution, found by the level solver when the content is built and
// written beside the level file) and the player's best. An entity (TAG_CARD)
// that draws them over the heart strip, beside the labels the strip's art
// carries; it owns the picture it renders them into. With the run timer on
// (the setting run_timer) it also shows, top right, the run's time and the
// last split against the best one; its update runs the clock of play. Once
// every level is won the strip's heart is gold.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"

#include <cstdint>
#include <string>

constexpr EntityTag TAG_CARD = 9;

// What the game draws on the frame's cards itself (the key lines, the mute
// mark) in the palette of the cards' own lettering: gold for keys and marks,
// the font's light ink for words. Over the frame picture (depth 0) in any
// drawing order, and under the curtain's black (depth 1), which hides the
// whole view while it covers it.
constexpr uint32_t CARD_GOLD = 0xFF5AC4F4u;
constexpr uint32_t CARD_INK = 0xFFFCEEF4u;
constexpr float CARD_LETTERING_Z = 0.5f;


// "assets/levels/level<n>.par": one whole number, the shortest solution.
uint16_t par_read(uint8_t level);

// Points the card at a level, with its moves while it is played, and draws
// that level's broken heart into the heart strip beside the numbers.
void card_show_level(uint8_t level, bool shows_moves);

// Where the numbers go: the right half of the panel under the pips, the
// picture of CARD_NUMBERS_W x CARD_NUMBERS_H centred at CARD_NUMBERS_AT.
constexpr uint32_t CARD_NUMBERS_W = 24, CARD_NUMBERS_H = 34;
constexpr Vec3 CARD_NUMBERS_AT = {-76.0f, -45.0f, 0.0f};

// The run timer's place: the backdrop right of the title band, above the
// right card; each line centred on x.
constexpr Vec3 CARD_TIMER_AT = {108.0f, 64.0f, 0.0f};

struct Card {
    Canvas* image = nullptr;     // the three numbers, right-aligned
    uint32_t shown[3] = {};      // what image holds: moves, par, best (0 for none)
    bool shown_moves = false;
    bool drawn = false;
    Canvas* timer = nullptr;     // the run's time, in tenths of a second
    uint32_t timer_shown = 0;
    Canvas* split = nullptr;     // the last split against the best
    std::string split_text;
    uint32_t split_ink = 0;
};

void card_add();
// Advances the clock of play (the records' times and the run timer).
void card_update(void* card);
void card_draw(void* card);
void card_free(void* card);
// The text of a number on the card, at most four digits; "-" for a par or a
// best not known (zero_is_none), while the moves read 0 before the first.
const char* card_number_text(uint32_t value, bool zero_is_none, char* buffer);
// A split against the best one: "-1.2" ahead, "+0.4" behind, in tenths.
std::string card_split_text(int64_t gain_ms);
// The heart strip of a finished game: its reds gilded.
void card_gild(Canvas* picture);
