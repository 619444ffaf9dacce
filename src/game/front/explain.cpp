// First-time explanations of the board's things, and their words and pictures.
#include "game/front/explain.h"
#include "game/state.h"

#include "core/engine.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/board/board.h"
#include "game/board/heart.h"
#include "game/board/level.h"
#include "game/board/referee.h"
#include "game/board/tiles.h"
#include "game/front/card.h"
#include "game/front/controls.h"
#include "game/front/key_hints.h"
#include "game/front/progress.h"
#include "game/front/replay.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "scene/curtain.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

// The right card's inside, in world coordinates: the words cover its keys
// while they are up, on the card's own colour.
static constexpr float PANEL_LEFT = 60.0f, PANEL_RIGHT = 119.0f, PANEL_TOP = 42.0f;
// At least down to the last key line; words that reach the card's small heart
// cover it whole, down to the card's bottom.
static constexpr float PANEL_LOWEST = -30.0f, HEART_TOP = -35.0f, PANEL_BOTTOM = -63.0f;
static constexpr uint32_t PANEL_WIDTH = 56;    // of the words
static constexpr uint32_t PANEL_COLOUR = 0xFF401C26u;
// Over the card's lettering (0.5), under the curtain's black (1).
static constexpr float PANEL_Z = 0.7f, WORDS_Z = 0.9f;
// The pulse around what is explained: over the tiles (-10), under the halves (0).
static constexpr float MARK_Z = -5.0f;
static constexpr uint32_t MARK_BRIGHT = CARD_GOLD, MARK_DIM = 0xFF2F6F8Fu;
static constexpr float PULSE_MS = 300.0f;  // each of the two colours
static constexpr uint32_t EDGE_TEAL = 0xFFC8C23Cu;
static constexpr uint32_t ROW_PITCH = 10;

const LessonText& lesson_text(Lesson lesson)
{
    static const LessonText TEXTS[] = {
        {"wrap", nullptr, {{0, false, "Off one edge, in at the other side.", nullptr}}},
        {"slide", nullptr, {{TILE_SLIDE_X, false, "Carries a half on along its arrows.", nullptr}}},
        {"spikes", nullptr, {{TILE_DEADLY, false, "A half that stops here breaks.", nullptr}}},
        // At rest a toggling tile shows what the next move makes of it: a 16
        // turns deadly, a 15 safe (rules/board.h).
        {"toggle",
         "These switch at every move.",
         {{TILE_TOGGLE_HIGH, true, "deadly after it", "Switches: deadly after your next move"},
          {TILE_TOGGLE_LOW, true, "safe after it", "Switches: safe after your next move"}}},
    };
    return TEXTS[(int)lesson];
}

bool board_needs_wrap(const Board& board)
{
    if (board.half_count != 2) return false;
    // Cells joined to the right half's over open cells, with and without the
    // wrap; a wall is the only thing that stops a half.
    auto joined = [&](bool wrap) {
        std::array<bool, BOARD_CELLS> reached{};
        std::vector<Cell> todo = {board.halves[0]};
        reached[(size_t)cell_index(board.halves[0])] = true;
        while (!todo.empty()) {
            Cell c = todo.back();
            todo.pop_back();
            for (uint8_t d = DIR_LEFT; d <= DIR_DOWN; d++) {
                Cell next = cell_step(c, d);
                if (!cell_on_board(next)) {
                    if (!wrap) continue;
                    next = cell_wrap(next);
                }
                size_t i = (size_t)cell_index(next);
                if (reached[i] || board_blocks(board, next)) continue;
                reached[i] = true;
                todo.push_back(next);
            }
        }
        return reached[(size_t)cell_index(board.halves[1])];
    };
    return !joined(false) && joined(true);
}

std::vector<Lesson> lessons_of(const Board& board)
{
    bool slide = false, spikes = false, toggle = false;
    for (TileKind kind : board.tiles) {
        slide = slide || kind == TileKind::SlideX || kind == TileKind::SlideXY || kind == TileKind::SlideY;
        spikes = spikes || kind == TileKind::Spikes;
        toggle = toggle || kind == TileKind::ToggleLow || kind == TileKind::ToggleHigh;
    }
    std::vector<Lesson> lessons;
    if (board_needs_wrap(board)) lessons.push_back(Lesson::Wrap);
    if (slide) lessons.push_back(Lesson::Slide);
    if (spikes) lessons.push_back(Lesson::Spikes);
    if (toggle) lessons.push_back(Lesson::Toggle);
    return lessons;
}

// The board's edge in small: the two dashed sides of the board, and a gold
// chevron leaving at the right and coming back in at the left.
static Canvas* edge_picture()
{
    Canvas* picture = canvas_new(size_make(10, 10));
    for (uint16_t row = 0; row < 10; row += 2) {
        canvas_set(picture, 0, row, EDGE_TEAL);
        canvas_set(picture, 9, row, EDGE_TEAL);
    }
    for (uint16_t d = 0; d < 3; d++)
        for (uint16_t x : {(uint16_t)1, (uint16_t)6}) {
            canvas_set(picture, (uint16_t)(x + d), (uint16_t)(3 + d), CARD_GOLD);
            canvas_set(picture, (uint16_t)(x + d), (uint16_t)(7 - d), CARD_GOLD);
        }
    return picture;
}

Canvas* lesson_picture(const LessonPart& part)
{
    if (part.tile == 0) return edge_picture();
    Canvas* picture = canvas_new(size_make(10, 10));
    const Canvas* tileset = game.assets.tileset;
    if (!tileset || !tileset->pixels) return picture;
    Rect source = level_tile_source(part.tile, tileset->width);
    if (part.at_rest && source.y + (1 + TILE_TELEGRAPH_ROWS) * BOARD_CELL_PX <= (float)tileset->height)
        source.y += TILE_TELEGRAPH_ROWS * BOARD_CELL_PX;
    canvas_blit(picture, tileset, source, Vec2{0, 0});
    return picture;
}

Canvas* explain_words(const std::string& words, uint32_t width, uint32_t pitch, bool centred)
{
    const BitmapFont* font = game.assets.font;
    if (!font || words.empty()) return nullptr;
    auto width_of = [&](const std::string& text) { return size_width(font_measure(font, text.c_str())); };
    std::vector<std::string> rows;
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
        if (!rows.empty() && width_of(rows.back() + " " + word) <= width) rows.back() += " " + word;
        else rows.push_back(word);
    }
    uint32_t widest = 0;
    for (const std::string& row : rows) widest = std::max(widest, width_of(row));
    Canvas* canvas = canvas_new(size_make(widest, (uint32_t)(rows.size() - 1) * pitch + font->line_height));
    // Each row drawn on its own, so the rows keep the pitch asked for.
    for (size_t i = 0; i < rows.size(); i++) {
        Canvas* row = canvas_new(font_measure(font, rows[i].c_str()));
        font_render(font, rows[i].c_str(), row);
        float left = centred ? (float)((widest - row->width) / 2) : 0.0f;
        canvas_blit(canvas, row, Rect{0, 0, (float)row->width, (float)row->height}, Vec2{left, (float)(i * pitch)});
        canvas_free(row);
    }
    return canvas;
}

struct Explain {
    std::vector<Lesson> pending;  // not yet seen, in order
    bool showing;
    bool drawn;                   // drawn over a board at rest, no curtain over it
    Lesson current;
    float ms;
    Canvas* card;                 // what the right card says now
    float card_bottom;            // lowest world row the card's picture covers
    std::vector<Cell> marks;      // the cells that pulse; none for the edge
    uint8_t slide_number;         // the level's first slide, as its picture
};

// Every visible pixel of a picture into another at (col, row), the font's
// ink recoloured; the rest is left as it is.
static void stamp(Canvas* into, const Canvas* from, uint32_t col, uint32_t row, uint32_t ink)
{
    if (!from) return;
    for (uint32_t y = 0; y < from->height; y++)
        for (uint32_t x = 0; x < from->width; x++) {
            uint32_t colour = from->pixels[x + y * from->width];
            if (!colour_visible(colour) || col + x >= into->width || row + y >= into->height) continue;
            into->pixels[(col + x) + (row + y) * into->width] = colour == CARD_INK ? ink : colour;
        }
}

// The card's picture: the heading, then each part; a lone part has its
// picture above its words, two or more their pictures beside them.
static Canvas* render_card(const Explain* explain)
{
    const LessonText& text = lesson_text(explain->current);
    struct Piece {
        Canvas* canvas;
        uint32_t col, row;
        uint32_t ink;
    };
    std::vector<Piece> pieces;
    uint32_t y = 0;
    if (text.heading) {
        Canvas* heading = explain_words(text.heading, PANEL_WIDTH, ROW_PITCH);
        if (heading) {
            pieces.push_back({heading, (PANEL_WIDTH - heading->width) / 2, y, CARD_GOLD});
            y += heading->height + 3;
        }
    }
    bool beside = text.parts.size() > 1;
    for (LessonPart part : text.parts) {
        if (explain->current == Lesson::Slide && explain->slide_number) part.tile = explain->slide_number;
        Canvas* picture = lesson_picture(part);
        uint32_t words_width = beside ? PANEL_WIDTH - 13 : PANEL_WIDTH;
        Canvas* words = explain_words(part.words, words_width, ROW_PITCH);
        uint32_t words_height = words ? words->height : 0;
        if (beside) {
            pieces.push_back({picture, 0, y, CARD_INK});
            if (words) pieces.push_back({words, 13 + (words_width - words->width) / 2, y, CARD_INK});
            y += std::max(words_height, 10u) + 4;
        } else {
            pieces.push_back({picture, (PANEL_WIDTH - 10) / 2, y, CARD_INK});
            y += 13;
            if (words) pieces.push_back({words, (PANEL_WIDTH - words->width) / 2, y, CARD_INK});
            y += words_height + 4;
        }
    }
    Canvas* card = canvas_new(size_make(PANEL_WIDTH, y));
    for (const Piece& piece : pieces) {
        stamp(card, piece.canvas, piece.col, piece.row, piece.ink);
        canvas_free(piece.canvas);
    }
    return card;
}

// The cells the lesson is about, or none for the edge.
static std::vector<Cell> marks_of(const Board& board, Lesson lesson)
{
    std::vector<Cell> cells;
    if (lesson == Lesson::Wrap) return cells;
    for (int y = BOARD_EDGE; y >= -BOARD_EDGE; y--)
        for (int x = -BOARD_EDGE; x <= BOARD_EDGE; x++) {
            Cell c{(int8_t)x, (int8_t)y};
            TileKind kind = board_tile(board, c);
            bool ours = lesson == Lesson::Slide    ? kind == TileKind::SlideX || kind == TileKind::SlideXY || kind == TileKind::SlideY
                        : lesson == Lesson::Spikes ? kind == TileKind::Spikes
                                                   : kind == TileKind::ToggleLow || kind == TileKind::ToggleHigh;
            if (ours) cells.push_back(c);
        }
    return cells;
}

static void explain_free(void* object)
{
    Explain* explain = (Explain*)object;
    entity_remove(explain);
    canvas_free(explain->card);
    delete explain;
}

static void show_next(Explain* explain)
{
    explain->current = explain->pending.front();
    explain->pending.erase(explain->pending.begin());
    explain->showing = true;
    explain->drawn = false;
    explain->ms = 0;
    const Board* board = referee_board();
    explain->marks = board ? marks_of(*board, explain->current) : std::vector<Cell>{};
    canvas_free(explain->card);
    explain->card = render_card(explain);
    explain->card_bottom = PANEL_TOP - 2.0f - (float)explain->card->height;
    game_note((std::string("explain ") + lesson_text(explain->current).name).c_str());
}

static void explain_update(void* object)
{
    Explain* explain = (Explain*)object;
    if (explain->showing) {
        explain->ms = (float)((double)explain->ms + frame_step_ms());
        // A move once the words have been in view puts them away: a key, the
        // hint's move, or halves that glide.
        bool moved = controls_move_released() != DIR_NONE || referee_showing() || !hearts_still();
        if (!explain->drawn || !moved) return;
        explain->showing = false;
        canvas_free(explain->card);
        explain->card = nullptr;
        explain->marks.clear();
        progress_mark_seen(lesson_text(explain->current).name);
        game_note((std::string("explain ") + lesson_text(explain->current).name + " done").c_str());
        return;
    }
    // The next one waits for the board at rest, so the move that put the last
    // one away is seen to its end first.
    if (explain->pending.empty()) {
        frame_due_never();
        return;
    }
    if (!hearts_rest() || referee_showing()) return;
    show_next(explain);
}

static void draw_ring(float left, float right, float bottom, float top, uint32_t colour)
{
    for (float x = left; x <= right; x++) {
        screen_plot(Vec3{x, top, MARK_Z}, colour);
        screen_plot(Vec3{x, bottom, MARK_Z}, colour);
    }
    for (float y = bottom; y <= top; y++) {
        screen_plot(Vec3{left, y, MARK_Z}, colour);
        screen_plot(Vec3{right, y, MARK_Z}, colour);
    }
}

static void explain_draw(void* object)
{
    Explain* explain = (Explain*)object;
    if (!explain->showing || !explain->card) return;
    // Keys pressed on through the curtain, as from a win's repair to the next
    // level, must not put away what was never in view.
    if (!entity_find(TAG_CURTAIN) && hearts_rest() && !referee_showing()) explain->drawn = true;
    float bottom = explain->card_bottom - 2.0f < HEART_TOP ? PANEL_BOTTOM : PANEL_LOWEST;
    for (float y = PANEL_TOP; y > bottom; y--)
        for (float x = PANEL_LEFT; x < PANEL_RIGHT; x++) screen_plot(Vec3{x, y, PANEL_Z}, PANEL_COLOUR);
    const Canvas* card = explain->card;
    // Placed by its top-left pixel, as the image drawing halves a size.
    float left = CARD_CENTRE_X - (float)(PANEL_WIDTH / 2), top = PANEL_TOP - 2.0f;
    draw_image(card, Vec3{left + (float)(card->width >> 1), top - (float)(card->height >> 1), WORDS_Z});
    uint32_t colour = (int)(explain->ms / PULSE_MS) % 2 == 0 ? MARK_BRIGHT : MARK_DIM;
    if (explain->current == Lesson::Wrap) {
        // The board's own edge, all round.
        draw_ring(-55.0f, 54.0f, -65.0f, 44.0f, colour);
        return;
    }
    for (Cell c : explain->marks) {
        Vec3 centre = board_to_world(cell_position(c));
        draw_ring(centre.x - 5.0f, centre.x + 4.0f, centre.y - 4.0f, centre.y + 5.0f, colour);
    }
}

void explain_add(const Board& board)
{
    if (replay_playing()) return;
    progress_load();
    Explain* explain = new Explain{};
    for (Lesson lesson : lessons_of(board))
        if (!progress_seen(lesson_text(lesson).name)) explain->pending.push_back(lesson);
    for (TileKind kind : board.tiles) {
        if (explain->slide_number) break;
        if (kind == TileKind::SlideX) explain->slide_number = TILE_SLIDE_X;
        if (kind == TileKind::SlideXY) explain->slide_number = TILE_SLIDE_XY;
        if (kind == TileKind::SlideY) explain->slide_number = TILE_SLIDE_Y;
    }
    if (explain->pending.empty()) {
        delete explain;
        return;
    }
    entity_add(explain, TAG_EXPLAIN, explain_update, explain_draw, explain_free);
}
