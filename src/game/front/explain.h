// First-time explanations. When a level brings a thing of the board the player
// has not met (the wrap over the edges, slides, fixed spikes, the toggling
// spikes and their two looks at rest), a few words on the right card say what
// it does while the thing itself pulses on the board; the first move puts them
// away, and the progress file remembers each thing explained, so it is shown
// once. What a level brings is read from its board, never from a list of
// levels. The same words and pictures make the Help page's lines on the board.
// The explanation is an entity (TAG_EXPLAIN) that owns its pictures.
#pragma once

#include "core/types.h"
#include "graphics/canvas.h"
#include "rules/board.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr EntityTag TAG_EXPLAIN = 13;

enum class Lesson : uint8_t { Wrap, Slide, Spikes, Toggle };
constexpr Lesson LESSONS[] = {Lesson::Wrap, Lesson::Slide, Lesson::Spikes, Lesson::Toggle};

// A picture and its words. The picture is a tile number, shown as the tileset
// draws it (at_rest: the look it has while both halves rest), or none for the
// board's edge, which the game draws itself.
struct LessonPart {
    uint8_t tile;  // 0: the edge
    bool at_rest;
    const char* words;
    const char* help_words;  // on the Help page, where no heading goes before; null: words
};

struct LessonText {
    const char* name;     // one lower-case word, as the progress file keeps it
    const char* heading;  // said before the parts on the card; null for none
    std::vector<LessonPart> parts;
};
const LessonText& lesson_text(Lesson lesson);

// The halves can meet only over an edge: no way over open cells joins their
// cells on the board cut at its edges, and one does on the board that wraps.
bool board_needs_wrap(const Board& board);
// What a board brings, in the order it is explained.
std::vector<Lesson> lessons_of(const Board& board);

// At a level start, after the referee: explains, one after another, what the
// board brings that the player has not seen. Nothing while a replay plays.
void explain_add(const Board& board);

// A part's picture, 10 x 10 (the caller frees it); the tileset's own cell, or
// the edge drawn by the game.
Canvas* lesson_picture(const LessonPart& part);
// Words in the game's font, broken into rows no wider than width, one row
// every pitch pixels, each centred or from the left (the caller frees it);
// null without a font.
Canvas* explain_words(const std::string& words, uint32_t width, uint32_t pitch, bool centred = true);
