// The pictures step: the heart halves, the repair sheet and the tileset from
// their pixel maps, the strip and the board frame drawn here unless a PNG
// of the same name in content/img/ takes their place.
#include "pictures.h"

#include "heart_art.h"
#include "steps.h"

#include "rules/tile_table.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Where the game puts things, in world pixels around the screen centre (y up).
constexpr int BOARD_LEFT = -55, BOARD_RIGHT = 55, BOARD_TOP = 44, BOARD_BOTTOM = -66;
constexpr int STRIP_X = -90, STRIP_Y = -11;
constexpr int TITLE_Y = 56;

// World to frame pixel: the frame is drawn centred on world (0, 0) with its
// extra column left of it and its extra row above, as the game centres images.
int frame_col(int world_x) { return world_x + FRAME_W / 2; }
int frame_row(int world_y) { return FRAME_H / 2 - world_y; }

void draw_pip(Canvas* dst, const Palette& palette, int x, int y, char body, char rim)
{
    static const char* PIP[] = {".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."};
    for (int row = 0; row < 6; row++)
        for (int col = 0; col < 7; col++) {
            if (PIP[row][col] != '#') continue;
            bool border = row == 0 || col == 0 || col == 6 || PIP[row][col - 1] != '#' || PIP[row][col + 1] != '#' ||
                          row == 5 || PIP[row + 1][col] != '#';
            char key = border ? rim : body;
            if (key != '.') canvas_set(dst, (uint16_t)(x + col), (uint16_t)(y + row), palette_colour(palette, key));
        }
}

// Centred on the screen, the frame must reach every edge of the largest screen
// the game expects and leave every board pixel transparent for the tiles below.
bool frame_fits(const Canvas* frame)
{
    if (frame->width < 274 || frame->height < 154 || frame->width % 2 || frame->height % 2) return false;
    int half_w = (int)frame->width / 2, half_h = (int)frame->height / 2;
    for (int y = BOARD_BOTTOM + 1; y <= BOARD_TOP; y++)
        for (int x = BOARD_LEFT; x < BOARD_RIGHT; x++)
            if (colour_visible(canvas_get(frame, (uint16_t)(x + half_w), (uint16_t)(half_h - y)))) return false;
    return true;
}

void write_sheet(ContentBuild& build, const std::string& name, Canvas* canvas)
{
    if (!canvas) return;
    content_write_px(build, "img/" + name + ".px", canvas);
    canvas_free(canvas);
}

}  // namespace

std::string tileset_fault(uint32_t width, uint32_t height)
{
    uint32_t columns = width / TILE_PX, rows = height / TILE_PX;
    if (width % TILE_PX || height % TILE_PX || columns == 0 || rows == 0) return "needs 10 x 10 cells";
    if (columns > 255) return "at most 255 cells in a row";
    for (const TileNumber& n : TILE_NUMBERS) {
        std::string tile = "tile " + std::to_string(n.number);
        if (n.picture >= columns * rows) return tile + " needs cell " + std::to_string(n.picture) + " on the sheet";
        const TileKindRules& rules = tile_rules(n.kind);
        if (rules.toggled == n.kind) continue;
        uint32_t partner = tile_picture(tile_kind_number(rules.toggled));
        if (partner / columns != n.picture / columns || (partner > n.picture ? partner - n.picture : n.picture - partner) != 1)
            return tile + " and its toggle's partner need their cells side by side in one row";
        if (n.picture / columns + 1 >= rows) return tile + " needs its picture at rest in the row below";
    }
    return "";
}

void fill_rect(Canvas* dst, int x, int y, int w, int h, uint32_t colour)
{
    for (int row = y; row < y + h; row++)
        for (int col = x; col < x + w; col++)
            if (col >= 0 && row >= 0) canvas_set(dst, (uint16_t)col, (uint16_t)row, colour);
}

void draw_backdrop(Canvas* dst, const Palette& palette, int x, int y, int w, int h)
{
    uint32_t night = palette_colour(palette, 'n'), dusk = palette_colour(palette, 'd');
    for (int row = y; row < y + h; row++)
        for (int col = x; col < x + w; col++) {
            // A lattice of small diamonds, 8 pixels apart, fixed to the picture.
            int u = (col + row) & 7, v = (col - row + 1024) & 7;
            bool lattice = (u == 0 && (v == 3 || v == 4)) || (v == 0 && (u == 3 || u == 4));
            canvas_set(dst, (uint16_t)col, (uint16_t)row, lattice ? dusk : night);
        }
}

void draw_card(Canvas* dst, const Palette& palette, int x, int y, int w, int h)
{
    uint32_t face = palette_colour(palette, 'd'), rim = palette_colour(palette, 'm');
    uint32_t lit = palette_colour(palette, 'l'), dark = palette_colour(palette, 'n');
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++) {
            bool corner = (row == 0 || row == h - 1) && (col == 0 || col == w - 1);
            if (corner) continue;
            uint32_t colour = face;
            if (row == 0 || col == 0) colour = lit;
            else if (row == h - 1 || col == w - 1) colour = rim;
            else if (row == 1 || col == 1 || row == h - 2 || col == w - 2) colour = dark;
            canvas_set(dst, (uint16_t)(x + col), (uint16_t)(y + row), colour);
        }
}

void draw_bevel(Canvas* dst, const Palette& palette, int x, int y, int w, int h)
{
    // Rings from the inside out: lit edge, body, shadow. Three pixels, so the
    // bevel fits the gap between the board and the cards on either side.
    const char rings[] = {'l', 'm', 'p'};
    for (int ring = 2; ring >= 0; ring--) {
        int d = ring + 1;
        uint32_t colour = palette_colour(palette, rings[ring]);
        for (int col = x - d; col < x + w + d; col++) {
            canvas_set(dst, (uint16_t)col, (uint16_t)(y - d), colour);
            canvas_set(dst, (uint16_t)col, (uint16_t)(y + h - 1 + d), colour);
        }
        for (int row = y - d; row < y + h + d; row++) {
            canvas_set(dst, (uint16_t)(x - d), (uint16_t)row, colour);
            canvas_set(dst, (uint16_t)(x + w - 1 + d), (uint16_t)row, colour);
        }
    }
    // Gold studs on the corners.
    uint32_t gold = palette_colour(palette, 'g'), bronze = palette_colour(palette, 'G');
    for (int cx : {x - 3, x + w + 2})
        for (int cy : {y - 3, y + h + 2}) {
            fill_rect(dst, cx - 1, cy - 1, 3, 3, bronze);
            canvas_set(dst, (uint16_t)cx, (uint16_t)cy, gold);
            canvas_set(dst, (uint16_t)(cx - 1), (uint16_t)(cy - 1), gold);
        }
}

Canvas* frame_draw(ContentBuild& build)
{
    const Palette& pal = build.palette;
    Canvas* frame = canvas_new(size_make(FRAME_W, FRAME_H));
    draw_backdrop(frame, pal, 0, 0, FRAME_W, FRAME_H);

    // The board: a bevelled window, left empty so the tiles show through.
    int bx = frame_col(BOARD_LEFT), by = frame_row(BOARD_TOP);
    int bw = BOARD_RIGHT - BOARD_LEFT, bh = BOARD_TOP - BOARD_BOTTOM;
    draw_bevel(frame, pal, bx, by, bw, bh);
    // The board wraps: every row and column has a door in the bevel at both
    // ends, a teal dash across the middle of its cell.
    uint32_t door = palette_colour(pal, 'c'), door_edge = palette_colour(pal, 'C');
    for (int cell = 0; cell < 11; cell++) {
        int along = cell * 10 + 3;
        for (int d = 1; d <= 2; d++) {
            uint32_t colour = d == 1 ? door : door_edge;
            for (int k = 0; k < 4; k++) {
                canvas_set(frame, (uint16_t)(bx + along + k), (uint16_t)(by - d), colour);
                canvas_set(frame, (uint16_t)(bx + along + k), (uint16_t)(by + bh - 1 + d), colour);
                canvas_set(frame, (uint16_t)(bx - d), (uint16_t)(by + along + k), colour);
                canvas_set(frame, (uint16_t)(bx + bw - 1 + d), (uint16_t)(by + along + k), colour);
            }
        }
    }
    // canvas_set never writes transparency, so the window is cleared by hand.
    for (int row = by; row < by + bh; row++)
        for (int col = bx; col < bx + bw; col++) frame->pixels[row * FRAME_W + col] = 0;

    // The heart strip's bay; the strip itself is drawn over it each level.
    int sx = frame_col(STRIP_X - STRIP_CELL_W / 2), sy = frame_row(STRIP_Y + STRIP_CELL_H / 2);
    draw_card(frame, pal, sx, sy, STRIP_CELL_W, STRIP_CELL_H);

    // Its mirror on the right holds the controls.
    int px = frame_col(-STRIP_X - STRIP_CELL_W / 2), py = sy;
    draw_card(frame, pal, px, py, STRIP_CELL_W, STRIP_CELL_H);
    // Its lines are the game's to draw: they follow the scene on show, name
    // the keys as the player's keyboard labels them and the player's own
    // choices, and say what Escape does on the host the game runs in.

    // The title's ribbon: the level's title is drawn over its middle.
    int ribbon_w = 176, ribbon_h = 14;
    int rx = FRAME_W / 2 - ribbon_w / 2, ry = frame_row(TITLE_Y) - ribbon_h / 2;
    uint32_t body = palette_colour(pal, 'p'), lit = palette_colour(pal, 'm'), dark = palette_colour(pal, 'd');
    uint32_t night = palette_colour(pal, 'n');
    for (int col = 0; col < ribbon_w; col++) {
        int from_end = std::min(col, ribbon_w - 1 - col);
        for (int row = 0; row < ribbon_h; row++) {
            // Notched tails: the ends fold back in a V.
            float from_middle = std::abs(row - (ribbon_h - 1) / 2.0f);
            if (from_end < 6 && from_middle < 6 - from_end) continue;
            uint32_t colour = body;
            if (row == 0 || row == ribbon_h - 1) colour = night;
            else if (row == 1) colour = lit;
            else if (row == ribbon_h - 2) colour = dark;
            canvas_set(frame, (uint16_t)(rx + col), (uint16_t)(ry + row), colour);
        }
    }
    return frame;
}

Canvas* strip_draw(ContentBuild& build)
{
    const Palette& pal = build.palette;
    std::vector<ContentLevel> levels = content_levels(build);
    Canvas* strip = canvas_new(size_make(STRIP_CELL_W * (uint32_t)(levels.empty() ? 1 : levels.size()), STRIP_CELL_H));
    for (const ContentLevel& shipped : levels) {
        int level = shipped.number;
        // Where the level stands in its set: each set mends a heart of its own.
        int first = level, size = 0;
        for (const ContentLevel& other : levels)
            if (other.set == shipped.set) {
                first = std::min(first, other.number);
                size++;
            }
        int at = level - first;  // levels of the set before this one
        int x0 = (level - 1) * STRIP_CELL_W;
        draw_card(strip, pal, x0, 0, STRIP_CELL_W, STRIP_CELL_H);
        // One more stretch of the crack sealed in gold for every level reached.
        HeartPose pose;
        pose.crack = 1.0f;
        pose.sealed = (float)at / (float)size;
        int heart_w = 44;
        heart_paint(strip, pal, x0 + (STRIP_CELL_W - heart_w) / 2, 5, heart_w, pose);
        std::string label = "Level " + std::to_string(level);
        text_draw_centred(strip, build.font, label, x0 + STRIP_CELL_W / 2, 47, palette_colour(pal, 'l'));
        // A pip for each level of the set, in one row, or two for a long set.
        int rows = size > STRIP_PIPS_PER_ROW ? 2 : 1;
        int per_row = (size + rows - 1) / rows;
        if (per_row > STRIP_PIPS_PER_ROW) {
            content_fail(build, shipped.source + ": its set has more levels than the strip has pips for (" +
                                    std::to_string(2 * STRIP_PIPS_PER_ROW) + ")");
            break;
        }
        for (int i = 0; i < size; i++) {
            int row = i / per_row, col = i % per_row;
            int in_row = row == rows - 1 ? size - row * per_row : per_row;
            int pips_x = x0 + (STRIP_CELL_W - (in_row * 8 - 1)) / 2;
            int pips_y = rows == 1 ? 60 : 56 + row * 7;
            char body = i < at ? 'g' : i == at ? 'R' : 'd';
            char rim = i < at ? 'G' : i == at ? 'P' : 'p';
            draw_pip(strip, pal, pips_x + col * 8, pips_y, body, rim);
        }
        // A sunk panel for the moves, the par and the best: the labels here,
        // the numbers drawn by the game on its right half.
        fill_rect(strip, x0 + 3, 70, STRIP_CELL_W - 6, 37, palette_colour(pal, 'n'));
        uint32_t gold = palette_colour(pal, 'g'), bronze = palette_colour(pal, 'G');
        for (int col = x0 + 3; col < x0 + STRIP_CELL_W - 3; col++) canvas_set(strip, (uint16_t)col, 70, bronze);
        const char* labels[] = {"Moves", "Par", "Best"};
        for (int row = 0; row < 3; row++)
            text_draw(strip, build.font, labels[row], x0 + 6, 73 + row * 11, row == 0 ? palette_colour(pal, 'l') : gold);
    }
    return strip;
}

void build_pictures(ContentBuild& build)
{
    write_sheet(build, "heart_left", content_picture_sized(build, "img/heart_left", HALF_SHEET_W, HALF_SHEET_H));
    write_sheet(build, "heart_right", content_picture_sized(build, "img/heart_right", HALF_SHEET_W, HALF_SHEET_H));

    if (Canvas* repair = content_picture(build, "img/heart_repair")) {
        // The game cuts it into five square cells as tall as the sheet.
        if (repair->width != repair->height * 5) {
            content_fail(build, "img/heart_repair: needs five square cells side by side");
            canvas_free(repair);
        } else {
            write_sheet(build, "heart_repair", repair);
        }
    } else if (build.errors.empty()) {
        content_fail(build, "img/heart_repair: no .png or .txt source");
    }

    if (Canvas* tiles = content_picture(build, "img/tileset")) {
        std::string fault = tileset_fault(tiles->width, tiles->height);
        if (!fault.empty()) {
            content_fail(build, "img/tileset: " + fault);
            canvas_free(tiles);
        } else {
            write_sheet(build, "tileset", tiles);
        }
    } else if (build.errors.empty()) {
        content_fail(build, "img/tileset: no .png or .txt source");
    }

    Canvas* strip = content_picture(build, "img/heart_broke");
    if (!strip) strip = strip_draw(build);
    // A cell for every level.
    uint32_t strip_w = STRIP_CELL_W * (uint32_t)content_levels(build).size();
    if (strip->width != strip_w || strip->height != STRIP_CELL_H)
        content_fail(build, "img/heart_broke: the game needs " + std::to_string(strip_w) + " x " +
                                std::to_string(STRIP_CELL_H) + ", a cell for each level");
    write_sheet(build, "heart_broke", strip);

    Canvas* frame = content_picture(build, "img/frame");
    if (!frame) frame = frame_draw(build);
    if (!frame_fits(frame)) content_fail(build, "img/frame: must be even-sized, cover 274 x 154 and leave the board clear");
    write_sheet(build, "frame", frame);
}
