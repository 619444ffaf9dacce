// Contact sheet rendering from the built runtime files.
#include "contact.h"

#include "core/files.h"
#include "game/front/card.h"
#include "game/front/key_hints.h"
#include "graphics/canvas.h"
#include "pictures.h"
#include "pixmap.h"
#include "scene/video.h"
#include "png.h"
#include "text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int SHEET_W = 1112;
constexpr int MARGIN = 12;
constexpr uint32_t BACK = rgba(0x1a, 0x16, 0x2a);
constexpr uint32_t LABEL = rgba(0xf4, 0xc4, 0x5a);

struct Loaded {
    std::vector<Canvas*> all;
    TextFont font;
    std::string missing;

    // A picture, noted as missing when it is absent or cut short; the caller
    // keeps it.
    Canvas* read(const std::string& path)
    {
        bool ok = false;
        Canvas* canvas = canvas_load(path.c_str(), &ok);
        if (!ok) missing += (missing.empty() ? "" : ", ") + path;
        return canvas;
    }
    // The same, freed with the rest.
    Canvas* load(const std::string& path)
    {
        Canvas* canvas = read(path);
        all.push_back(canvas);
        return canvas;
    }
    // A video's frames side by side, freed with the rest.
    Canvas* load_video(const std::string& path)
    {
        Canvas* canvas = video_load(path.c_str());
        if (!canvas) {
            missing += (missing.empty() ? "" : ", ") + path;
            canvas = canvas_new(size_make(1, 1));
        }
        all.push_back(canvas);
        return canvas;
    }
    ~Loaded()
    {
        text_font_free(font);
        for (Canvas* c : all) canvas_free(c);
    }
};

// The built font, read by the game's own reader; the sheet stays the font's.
bool font_read(const std::string& base, Loaded& loaded)
{
    TextFont& font = loaded.font;
    FileBlob* table = file_read_blob((base + ".fnt").c_str());
    // The ink the game recolours, so lettering drawn in another colour takes it.
    font = text_font(table->data, (size_t)table->size, loaded.read(base + ".px"), CARD_INK, 0);
    blob_free(table);
    return font.font->glyph_count > 0;
}

// Transparent pixels show as a dark checker, so holes read as holes.
void paste(Canvas* sheet, const Canvas* picture, int x, int y, int scale, int sx = 0, int sy = 0, int w = -1,
           int h = -1, bool checker = true)
{
    if (w < 0) w = (int)picture->width;
    if (h < 0) h = (int)picture->height;
    for (int row = 0; row < h * scale; row++)
        for (int col = 0; col < w * scale; col++) {
            uint32_t c = canvas_get(picture, (uint16_t)(sx + col / scale), (uint16_t)(sy + row / scale));
            if (!colour_visible(c)) {
                if (!checker) continue;
                c = ((col / 4 + row / 4) & 1) ? rgba(0x0c, 0x0a, 0x14) : rgba(0x05, 0x04, 0x08);
            }
            canvas_set(sheet, (uint16_t)(x + col), (uint16_t)(y + row), c);
        }
}

// A level screen as the game composes it: tiles below, halves, then the frame,
// the strip and the title on top.
Canvas* mock_screen(Canvas* tiles, Canvas* left, Canvas* right, Canvas* frame, Canvas* strip, const TextFont& font)
{
    const int W = 256, H = 144;
    Canvas* screen = canvas_new(size_make(W, H));
    for (uint32_t i = 0; i < screen->pixel_count; i++) screen->pixels[i] = rgba(0, 0, 0);
    // Board rows from the top, one character a cell: a tile number in base 36.
    static const char* BOARD[] = {
        "2.....3...2",
        ".H..b..9...",
        "..5..f..g..",
        "8.....e....",
        "..7..6..h..",
        "...a....d..",
        "c..f.h..c..",
        "..b......8.",
        "..2.3.4..5.",
        ".......i..h",
        "3...j...2..",
    };
    for (int by = 0; by < 11; by++)
        for (int bx = 0; bx < 11; bx++) {
            char c = BOARD[by][bx];
            int col = W / 2 + (bx - 5) * 10 - 5, row = H / 2 - ((5 - by) * 10 - 11) - 5;
            if (c == '.' || c == 'H') continue;
            int n = c <= '9' ? c - '0' : c - 'a' + 10;
            float sx = (float)((n % 20) * 10);
            canvas_blit(screen, tiles, Rect{sx, 0, 10, 10}, Vec2{(float)col, (float)row});
        }
    // The halves stand in front of the tiles.
    for (int by = 0; by < 11; by++)
        for (int bx = 0; bx < 11; bx++)
            if (BOARD[by][bx] == 'H') {
                float col = (float)(W / 2 + (bx - 5) * 10 - 5), row = (float)(H / 2 - ((5 - by) * 10 - 11) - 5);
                canvas_blit(screen, right, Rect{0, 0, 10, 10}, Vec2{col, row});
                canvas_blit(screen, left, Rect{0, 0, 10, 10}, Vec2{col + 60, row + 20});
            }
    canvas_blit(screen, frame, Rect{0, 0, (float)frame->width, (float)frame->height},
                Vec2{(float)(W / 2 - (int)frame->width / 2), (float)(H / 2 - (int)frame->height / 2)});
    canvas_blit(screen, strip, Rect{124, 0, 62, 110}, Vec2{(float)(W / 2 - 90 - 31), (float)(H / 2 + 11 - 55)});
    // The numbers the game writes on the card: two moves made, par 9, no best.
    const char* numbers[] = {"2", "9", "-"};
    for (int row = 0; row < 3; row++) {
        int nx = W / 2 - 90 - 31 + 57 - (int)text_width(font, numbers[row]) + 1;
        text_draw(screen, font, numbers[row], nx, H / 2 + 11 - 55 + 73 + row * 11);
    }
    // The controls card's lines the game writes itself, naming the keys as a
    // QWERTY keyboard labels them and Escape as the desktop has it: keys in
    // gold, centred on the card.
    const int line = (int)font.font->line_height;
    const struct {
        const char* keys;
        const char* words;
    } hints[] = {{"WASD", ": move"}, {"Z", ": undo"},    {"Y", ": redo"},   {"H", ": hint"},   {"R", ": restart"},
                 {"Enter", ": menu"}, {"M", ": sound"}, {"F11", ": window"}, {"C", ": copy"}, {"Esc", ": quit"}};
    // Spaced as the game spaces a card of ten lines.
    const int count = (int)(sizeof hints / sizeof hints[0]);
    const int room = (int)(CARD_HEIGHT - 2 * CARD_FIRST_LINE_GAP);
    int pitch = count * (line + 1) <= room ? line + 1 : line;
    int top = (int)CARD_TOP - (int)CARD_FIRST_LINE_GAP - std::max(0, (room - count * pitch) / 2);
    for (const auto& hint : hints) {
        int keys_width = (int)text_width(font, hint.keys);
        int width = keys_width + (int)text_width(font, hint.words) - TEXT_SPACING;
        int x = W / 2 + (int)CARD_CENTRE_X - width / 2;
        text_draw(screen, font, hint.keys, x, H / 2 - top, CARD_GOLD);
        text_draw(screen, font, hint.words, x + keys_width, H / 2 - top);
        top -= pitch;
    }
    const char* title = "''What a Freak!''";
    int tw = (int)text_width(font, title);
    text_draw(screen, font, title, W / 2 - tw / 2, H / 2 - 56 - font.font->line_height / 2);
    return screen;
}

}  // namespace

bool contact_sheet_write(const std::string& assets, const std::string& out_png, std::string& error)
{
    Loaded loaded;
    bool have_font = font_read(assets + "/fonts/normal", loaded);
    const TextFont& font = loaded.font;
    Canvas* tiles = loaded.load(assets + "/img/tileset.px");
    Canvas* left = loaded.load(assets + "/img/heart_left.px");
    Canvas* right = loaded.load(assets + "/img/heart_right.px");
    Canvas* repair = loaded.load(assets + "/img/heart_repair.px");
    Canvas* strip = loaded.load(assets + "/img/heart_broke.px");
    Canvas* frame = loaded.load(assets + "/img/frame.px");
    Canvas* intro = loaded.load_video(assets + "/videos/start.vid");
    Canvas* ending = loaded.load_video(assets + "/videos/end.vid");
    if (!have_font || !loaded.missing.empty()) {
        error = "cannot read " + (loaded.missing.empty() ? assets + "/fonts/normal.fnt" : loaded.missing);
        return false;
    }

    Canvas* sheet = canvas_new(size_make(SHEET_W, 1500));
    for (uint32_t i = 0; i < sheet->pixel_count; i++) sheet->pixels[i] = BACK;
    int y = MARGIN;
    auto label = [&](const std::string& text, int x) { text_draw(sheet, font, text, x, y, LABEL); };
    const int line = font.font->line_height + 3;

    // A level screen, doubled, beside the frame on its own.
    label("A level as the game shows it (256 x 144, x2)", MARGIN);
    label("frame.px (280 x 160): the board window is left clear", 540);
    y += line;
    Canvas* screen = mock_screen(tiles, left, right, frame, strip, font);
    paste(sheet, screen, MARGIN, y, 2);
    canvas_free(screen);
    paste(sheet, frame, 540, y, 2);
    y += 144 * 2 + MARGIN + 40;

    label("tileset.px, x4: tile n in cell n; below 15 and 16, how they look while the halves rest", MARGIN);
    y += line;
    // The first row, numbered, then the rows below it.
    paste(sheet, tiles, MARGIN, y, 4, 0, 0, (int)tiles->width, 10);
    for (uint32_t n = 0; n < tiles->width / 10; n++)
        text_draw(sheet, font, std::to_string(n), MARGIN + (int)n * 40 + 14, y + 44, rgba(0xa8, 0x98, 0xcc));
    y += 40 + line;
    if (tiles->height >= 20) {
        paste(sheet, tiles, MARGIN + 15 * 40, y, 4, 150, 10, 20, 10);
        y += 40;
    }
    y += MARGIN;

    label("heart_left.px and heart_right.px, x6", MARGIN);
    label("heart_repair.px, x4: played 0 to 4, then 4 held", 300);
    y += line;
    paste(sheet, left, MARGIN, y, 6);
    paste(sheet, right, MARGIN + 130, y, 6);
    paste(sheet, repair, 300, y, 4);
    y += 80 + MARGIN + 8;

    label("heart_broke.px: one picture per level", MARGIN);
    label("normal.px: the font", 470);
    y += line;
    // The cards in rows of seven, a set's worth, so they stay left of the font.
    const int cards_per_row = 7;
    const int cards = (int)strip->width / STRIP_CELL_W;
    for (int k = 0; k < cards; k++)
        paste(sheet, strip, MARGIN + (k % cards_per_row) * STRIP_CELL_W, y + (k / cards_per_row) * (STRIP_CELL_H + 4),
              1, k * STRIP_CELL_W, 0, STRIP_CELL_W, STRIP_CELL_H);
    const int cards_height = (cards + cards_per_row - 1) / cards_per_row * (STRIP_CELL_H + 4) - 4;
    paste(sheet, font.font->sheet, 470, y, 2);
    text_draw(sheet, font, "The quick brown fox jumps over the lazy dog. 0123456789", 470,
              y + (int)font.font->sheet->height * 2 + 6);
    text_draw(sheet, font, "Arrows or WASD: move   R: restart   Esc: quit", 470, y + (int)font.font->sheet->height * 2 + 20);
    text_draw(sheet, font, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 470, y + (int)font.font->sheet->height * 2 + 34);
    y += std::max(cards_height, (int)font.font->sheet->height * 2 + 46) + MARGIN + 6;

    auto frames = [&](Canvas* video, const char* name, std::initializer_list<int> picks) {
        int count = (int)video->width / 256;
        label(std::string(name) + ": " + std::to_string(count) + " frames; frames " , MARGIN);
        int x = MARGIN + (int)text_width(font, std::string(name) + ": " + std::to_string(count) + " frames; frames ");
        for (int k : picks) {
            std::string n = std::to_string(k) + " ";
            text_draw(sheet, font, n, x, y, LABEL);
            x += (int)text_width(font, n);
        }
        y += line;
        int x0 = MARGIN;
        for (int k : picks) {
            paste(sheet, video, x0, y, 1, k * 256, 0, 256, 144);
            x0 += 256 + 12;
        }
        y += 144 + MARGIN;
    };
    frames(intro, "start.vid", {0, 9, 16, 27});
    frames(ending, "end.vid", {4, 12, 20, 31});

    // Crop to what was drawn.
    Canvas* cropped = canvas_new(size_make(SHEET_W, (uint32_t)y));
    canvas_blit(cropped, sheet, Rect{0, 0, (float)SHEET_W, (float)y}, Vec2{0, 0});
    canvas_free(sheet);
    std::vector<uint8_t> png = png_encode(cropped, 1);
    canvas_free(cropped);
    file_write(png.data(), (uint32_t)png.size(), out_png.c_str());
    return true;
}
