// The palette and text pixel map readers.
#include "pixmap.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Strips the carriage return too, so a file with CRLF line ends parses like one with LF. The
// result is a view into the caller's text, not a copy.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The views point into text, which must outlive them. There is always at least one line: empty
// text gives one empty line, and "a\n" gives "a" and "", because the loop still runs when start
// equals the size.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Accepts '#' with six or eight hex digits of either case. Without an alpha pair the colour is
// opaque, and colour is written only on success.
bool parse_hex_colour(std::string_view hex, uint32_t& colour)
{
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    uint32_t bytes[4] = {0, 0, 0, 255};
    // i stands just before each digit pair, so i / 2 is the byte it fills: "#ff8000" gives 255,
    // 128, 0 at i = 0, 2, 4, and alpha keeps its 255.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        uint32_t value = 0;
        for (size_t k = 1; k <= 2; k++) {
            char c = hex[i + k];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= (uint32_t)(c - '0');
            else if (c >= 'a' && c <= 'f') value |= (uint32_t)(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= (uint32_t)(c - 'A' + 10);
            else return false;
        }
        bytes[i / 2] = value;
    }
    colour = rgba((uint8_t)bytes[0], (uint8_t)bytes[1], (uint8_t)bytes[2], (uint8_t)bytes[3]);
    return true;
}

std::string at_line(size_t index) { return "line " + std::to_string(index + 1) + ": "; }

}  // namespace

// Adds to palette without clearing it, so a key already there on entry counts as given twice. On
// failure the entries of earlier lines stay in it.
bool palette_parse(std::string_view text, Palette& palette, std::string& error)
{
    std::vector<std::string_view> lines = lines_of(text);
    for (size_t i = 0; i < lines.size(); i++) {
        std::string_view line = trim(lines[i]);
        // A line starting with '#' is skipped here, so '#' can never be a key.
        if (line.empty() || line.front() == '#') continue;
        // The key is the first character, which may itself be any printable one.
        char key = line.front();
        std::string_view rest = trim(line.substr(1));
        // Whatever follows the first space or tab after the colour is the optional name and is
        // dropped.
        std::string_view hex = rest.substr(0, rest.find_first_of(" \t"));
        uint32_t colour = 0;
        // '.' is refused as a key because pixmap_parse reads it as transparent before it looks in
        // the palette.
        if (key == '.' || !parse_hex_colour(hex, colour)) {
            error = at_line(i) + "expected a key and #rrggbb, got \"" + std::string(line) + "\"";
            return false;
        }
        if (palette.count(key)) {
            error = at_line(i) + "key '" + std::string(1, key) + "' is given twice";
            return false;
        }
        palette[key] = colour;
    }
    return true;
}

uint32_t palette_colour(const Palette& palette, char key)
{
    auto found = palette.find(key);
    if (found == palette.end()) throw std::out_of_range(std::string("palette has no key '") + key + "'");
    return found->second;
}

// Works as a two-state reader: with rows_left at 0 a line is a directive, otherwise it is the next
// pixel row of the current block. The caller owns the canvas returned.
Canvas* pixmap_parse(std::string_view text, const Palette& palette, std::string& error)
{
    uint32_t width = 0, height = 0, cell_w = 0, cell_h = 0;
    Canvas* canvas = nullptr;
    // Where the next row goes: the cell's top-left corner and rows written so far.
    uint32_t origin_x = 0, origin_y = 0, row = 0, rows_left = 0;
    bool placed_whole = false;

    // Failures leave through here, so a partly drawn canvas is released before null is returned.
    auto fail = [&](size_t index, const std::string& message) -> Canvas* {
        error = at_line(index) + message;
        canvas_free(canvas);
        return nullptr;
    };

    std::vector<std::string_view> lines = lines_of(text);
    for (size_t i = 0; i < lines.size(); i++) {
        std::string_view line = trim(lines[i]);
        // Blank lines and comments are skipped only between blocks. Inside a block a line starting
        // with '#' is read as pixels.
        if (rows_left == 0) {
            if (line.empty() || line.front() == '#') continue;
            std::istringstream words{std::string(line)};
            std::string word;
            words >> word;
            if (word == "size") {
                if (!(words >> width >> height) || width == 0 || height == 0 || width > 65535 || height > 65535)
                    return fail(i, "size needs a width and a height from 1 to 65535");
                if (canvas) return fail(i, "size is given twice");
                canvas = canvas_new(size_make(width, height));
                // Until a cell line says otherwise, the one cell is the whole picture.
                cell_w = width;
                cell_h = height;
                continue;
            }
            if (!canvas) return fail(i, "the map must begin with \"size W H\"");
            if (word == "cell") {
                // An exact division keeps every numbered cell wholly inside the canvas. A later
                // cell line may change the grid for the blocks after it.
                if (!(words >> cell_w >> cell_h) || cell_w == 0 || cell_h == 0 || width % cell_w || height % cell_h)
                    return fail(i, "cell needs a width and a height that divide the size");
                continue;
            }
            if (word == "at") {
                uint32_t index = 0;
                uint32_t columns = width / cell_w;
                if (!(words >> index) || index >= columns * (height / cell_h))
                    return fail(i, "at needs a cell number inside the sheet");
                // Cells are numbered row by row from 0. On a 40 x 20 sheet of 10 x 10 cells there
                // are 4 columns, so "at 5" starts at (10, 10) and "at 8" is refused.
                origin_x = (index % columns) * cell_w;
                origin_y = (index / columns) * cell_h;
                rows_left = cell_h;
                row = 0;
                continue;
            }
            // Rows with no "at": the whole picture, once.
            if (placed_whole || cell_w != width || cell_h != height)
                return fail(i, "expected size, cell or at; got \"" + std::string(line) + "\"");
            placed_whole = true;
            origin_x = origin_y = row = 0;
            // There is no continue here: this line is already the first pixel row and goes on to
            // the row code below.
            rows_left = height;
        }
        // Tested before the width so that a block cut short is reported as missing rows, not as a
        // row 0 wide.
        if (line.empty()) return fail(i, std::to_string(rows_left) + " rows missing before this blank line");
        if (line.size() != cell_w)
            return fail(i, "row is " + std::to_string(line.size()) + " wide, expected " + std::to_string(cell_w));
        for (uint32_t col = 0; col < cell_w; col++) {
            char key = line[col];
            // Nothing is written for '.', so when a cell is drawn twice the earlier pixels show
            // through.
            if (key == '.') continue;
            auto found = palette.find(key);
            if (found == palette.end()) return fail(i, "key '" + std::string(1, key) + "' is not in the palette");
            // The 65535 limit on the size keeps both coordinates within 16 bits, so the casts lose
            // nothing.
            canvas_set(canvas, (uint16_t)(origin_x + col), (uint16_t)(origin_y + row), found->second);
        }
        row++;
        rows_left--;
    }
    // The text ended inside a block. lines is never empty, so the index cannot wrap.
    if (rows_left > 0) return fail(lines.size() - 1, std::to_string(rows_left) + " rows missing at the end");
    if (!canvas) return fail(0, "empty map");
    return canvas;
}
