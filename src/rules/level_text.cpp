// The level text format.
#include "rules/level_text.h"

#include "core/bytes.h"

#include <sstream>

// Moves levels between text, LevelText, file records and a Board. level_text_parse starts from the
// default legend and fills a LevelText; level_text_records turns that into records counted from
// the top-left, which level_text_board shifts to board coordinates. Going back to text,
// level_text_from_records keeps unfamiliar tile numbers by adding legend lines, while
// level_text_write puts everything into the default legend. The parser and level_text_from_records
// return false on failure, with the reason in error.
LevelText level_text_default()
{
    LevelText level;
    for (const TileNumber& row : TILE_NUMBERS) level.legend[row.legend] = row.number;
    return level;
}

static std::string at_line(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

// Gives one character its meaning for the rows that follow. A later line can change it again, and
// words after the second are not read.
static bool parse_legend(std::istringstream& words, LevelText& level, int line, std::string& error)
{
    std::string symbol, meaning;
    words >> symbol >> meaning;
    if (symbol.size() != 1 || meaning.empty()) {
        error = at_line(line, "a legend line is 'legend <character> <tile number|floor|right|left>'");
        return false;
    }
    char c = symbol[0];
    if (meaning == "floor") {
        level.floor = c;
    } else if (meaning == "right") {
        level.right = c;
    } else if (meaning == "left") {
        level.left = c;
    } else {
        char* end = nullptr;
        long number = strtol(meaning.c_str(), &end, 10);
        // *end is not zero when something other than digits is left, as in 12x. 0 and 1 are
        // refused because records use them for nothing and a heart. A number too large for long
        // comes back as its limit and fails the range as well.
        if (*end || number < 2 || number > 65535) {
            error = at_line(line, "a tile number is 2 to 65535, not '" + meaning + "'");
            return false;
        }
        level.legend[c] = (uint16_t)number;
        return true;
    }
    // The character now stands for the floor or a half, so a tile number it had in the legend has
    // to go.
    level.legend.erase(c);
    return true;
}

// Works in two modes: legend and name lines up to the word grid, then rows alone. A row is checked
// against the legend as it is read, so legend lines have to come first. A failed parse can leave
// level partly filled.
bool level_text_parse(const std::string& text, LevelText& level, std::string& error)
{
    level = level_text_default();
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool in_grid = false;
    while (std::getline(in, raw)) {
        line++;
        // getline leaves the carriage return of a CRLF line, which would make a row 12 characters
        // long.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (in_grid) {
            if (level.grid.size() == BOARD_SIZE) {
                // Blank lines and # lines are passed over only once the grid is full. Before that
                // a # is a cell like any other and an empty line is a row of the wrong length.
                if (raw.find_first_not_of(" \t") == std::string::npos || raw[0] == '#') continue;
                error = at_line(line, "the grid has more than 11 rows");
                return false;
            }
            if (raw.size() != BOARD_SIZE) {
                error = at_line(line, "a grid row has 11 characters, this one " + std::to_string(raw.size()));
                return false;
            }
            for (char c : raw) {
                if (c != level.floor && c != level.right && c != level.left && !level.legend.count(c)) {
                    error = at_line(line, std::string("'") + c + "' is not in the legend");
                    return false;
                }
            }
            level.grid.push_back(raw);
            continue;
        }
        if (raw.empty() || raw[0] == '#') continue;
        std::istringstream words(raw);
        std::string keyword;
        words >> keyword;
        if (keyword.empty()) continue;
        if (keyword == "legend") {
            if (!parse_legend(words, level, line, error)) return false;
        } else if (keyword == "grid") {
            in_grid = true;
        } else if (keyword == "name") {
            // Cut from the raw line instead of read word by word, so that spaces inside the name
            // stay while those at both ends go.
            std::string name = raw.substr(raw.find("name") + 4);
            size_t start = name.find_first_not_of(" \t");
            name = start == std::string::npos ? "" : name.substr(start);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
            bool printable = true;
            for (char c : name) printable = printable && c >= ' ' && c < 127;
            if (name.empty() || name.size() > LEVEL_NAME_MAX || !printable) {
                error = at_line(line, "a name is 1 to " + std::to_string(LEVEL_NAME_MAX) + " printable characters");
                return false;
            }
            level.name = name;
        } else {
            error = at_line(line, "expected 'legend', 'name' or 'grid', found '" + keyword + "'");
            return false;
        }
    }
    // Extra rows were refused above, so this catches a text that ends early or has no grid line at
    // all.
    if (level.grid.size() != BOARD_SIZE) {
        error = "the grid has " + std::to_string(level.grid.size()) + " rows, not 11";
        return false;
    }
    int rights = 0, lefts = 0;
    for (const std::string& row : level.grid)
        for (char c : row) {
            rights += c == level.right;
            lefts += c == level.left;
        }
    if (rights != 1 || lefts != 1) {
        error = "a level has one right half and one left half; this one has " + std::to_string(rights) +
                " and " + std::to_string(lefts);
        return false;
    }
    return true;
}

// Expects a level that level_text_parse accepted: legend.at throws for a character without a
// meaning. Cells are file columns and rows, not board coordinates.
std::vector<LevelRecord> level_text_records(const LevelText& level)
{
    std::vector<LevelRecord> records, halves(2);
    for (int16_t row = 0; row < (int16_t)level.grid.size(); row++) {
        for (int16_t col = 0; col < (int16_t)level.grid[row].size(); col++) {
            char c = level.grid[row][col];
            LevelRecord record = {LEVEL_HEART, col, row, 0, 0, 0};
            if (c == level.right) {
                halves[0] = record;
            } else if (c == level.left) {
                halves[1] = record;
            } else if (c != level.floor) {
                record.number = level.legend.at(c);
                records.push_back(record);
            }
        }
    }
    // The right half goes before the left wherever they stand in the grid, since
    // board_from_records takes the first heart record as the right half.
    records.insert(records.end(), halves.begin(), halves.end());
    return records;
}

// Leaves the cells as the file counts them, where level_parse shifts them to the board. Bytes
// after the last whole record are ignored.
std::vector<LevelRecord> level_records_from_bytes(const uint8_t* data, size_t size)
{
    std::vector<LevelRecord> records;
    for (size_t at = 0; at + LEVEL_RECORD_BYTES <= size; at += LEVEL_RECORD_BYTES) {
        const uint8_t* b = data + at;
        records.push_back({read_u16(b), (int16_t)read_u16(b + 2), (int16_t)read_u16(b + 4), b[6], b[7], read_u16(b + 8)});
    }
    return records;
}

// The counterpart of level_records_from_bytes. The unused fields are written too, so a record
// keeps all its ten bytes on the way through.
std::vector<uint8_t> level_records_bytes(const std::vector<LevelRecord>& records)
{
    std::vector<uint8_t> bytes;
    for (const LevelRecord& r : records) {
        put_u16(bytes, r.number);
        put_u16(bytes, (uint16_t)r.x);
        put_u16(bytes, (uint16_t)r.y);
        bytes.push_back(r.unused_a);
        bytes.push_back(r.unused_b);
        put_u16(bytes, r.unused_c);
    }
    return bytes;
}

// Takes file coordinates, 0 to 10 from the top-left. It is stricter than board_from_records: a
// second record on a cell, a third heart or a cell off the board is an error, as the grid has one
// character per cell. text is set only on success.
bool level_text_from_records(const std::vector<LevelRecord>& records, std::string& text, std::string& error)
{
    LevelText level = level_text_default();
    std::map<uint16_t, char> symbol_of;
    for (auto& [c, n] : level.legend) symbol_of[n] = c;
    std::vector<std::string> grid(BOARD_SIZE, std::string(BOARD_SIZE, level.floor));
    std::string extra_legend;
    // R and L are not among the spares: they stand for the halves, which are not in the legend map
    // that the search below checks.
    const std::string spare = "abcdefghijkmnpqrstvwyzABCDEFGHIJKMNOPQSTUVWXYZ0123456789";
    size_t next_spare = 0;
    int hearts = 0;
    for (const LevelRecord& r : records) {
        if (r.number == LEVEL_NOTHING) continue;
        if (r.x < 0 || r.x >= (int16_t)BOARD_SIZE || r.y < 0 || r.y >= (int16_t)BOARD_SIZE) {
            error = "a record lies off the board at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ")";
            return false;
        }
        char& cell = grid[r.y][r.x];
        if (cell != level.floor) {
            error = "two records on (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ")";
            return false;
        }
        if (r.number == LEVEL_HEART) {
            if (hearts == 2) {
                error = "more than two heart records";
                return false;
            }
            cell = hearts++ == 0 ? level.right : level.left;
            continue;
        }
        // The first record of an unknown number picks a character and adds one legend line; later
        // ones with that number find it in symbol_of.
        if (!symbol_of.count(r.number)) {
            // A spare character is one the default legend leaves free.
            while (next_spare < spare.size() && level.legend.count(spare[next_spare])) next_spare++;
            if (next_spare == spare.size()) {
                error = "too many different tile numbers";
                return false;
            }
            symbol_of[r.number] = spare[next_spare++];
            extra_legend += "legend " + std::string(1, symbol_of[r.number]) + " " + std::to_string(r.number) + "\n";
        }
        cell = symbol_of[r.number];
    }
    // Legend lines go first, because level_text_parse takes what follows the word grid as rows.
    text = extra_legend + "grid\n";
    for (const std::string& row : grid) text += row + "\n";
    return true;
}

// Writes no legend lines, so characters the level chose for itself are replaced by the default
// ones. A number without a default character gets that of the kind tile_kind_of reads it as, and
// the number itself is lost. A character with no meaning becomes floor.
std::string level_text_write(const LevelText& level)
{
    const LevelText defaults = level_text_default();
    std::map<uint16_t, char> symbol_of;
    for (const auto& [c, number] : defaults.legend) symbol_of[number] = c;
    std::string text;
    if (!level.name.empty()) text += "name " + level.name + "\n";
    text += "grid\n";
    for (const std::string& row : level.grid) {
        for (char c : row) {
            if (c == level.right) text += defaults.right;
            else if (c == level.left) text += defaults.left;
            else if (c == level.floor || !level.legend.count(c)) text += defaults.floor;
            else if (symbol_of.count(level.legend.at(c))) text += symbol_of[level.legend.at(c)];
            else text += tile_number_row(tile_kind_number(tile_kind_of(level.legend.at(c))))->legend;
        }
        text += "\n";
    }
    return text;
}

Board level_text_board(const LevelText& level)
{
    std::vector<LevelRecord> records = level_text_records(level);
    // data only borrows the vector's records, so it must not go to level_free. They are shifted in
    // place, and the Board holds its own tiles and halves by the time the vector is gone.
    LevelData data = {BOARD_SIZE, BOARD_SIZE, (uint16_t)records.size(), records.data()};
    level_to_board(&data);
    return board_from_level(data);
}
