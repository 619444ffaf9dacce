// Level files, board construction and level titles.
#include "game/board/tags.h"
#include "game/board/level.h"
#include "game/state.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/board/board.h"
#include "game/board/heart.h"
#include "game/board/tiles.h"
#include "core/files.h"
#include "rules/level_text.h"
#include "scene/title.h"

#include <sstream>
#include <string>
#include <vector>

#include <cstdio>
#include <cstdlib>




// Turns level data into what is on screen and the board the rules play on, and answers questions
// about the shipped levels. A build takes its records either from the player's own level in
// game.own or from the current level's file, places pictures from them, converts the same records
// to a Board and adds the title last. Titles, sets and counts come from one index in game.levels,
// parsed from text at the first question and kept from then on. Both the source switch and the
// index live in the global game, so a switch shows only at the next build.
void level_use_own(const LevelText& level, uint16_t par)
{
    game.own.on = true;
    game.own.level = level;
    game.own.par = par;
}

// Only the flag is cleared: the level and par stay stored, which is why level_own_par checks the
// flag before it answers.
void level_use_shipped() { game.own.on = false; }
bool level_is_own() { return game.own.on; }
uint16_t level_own_par() { return game.own.on ? game.own.par : 0; }


Rect level_tile_source(uint16_t number, uint32_t tileset_width)
{
    // A tileset narrower than one cell still has one column, and a wide one
    // keeps all of its columns.
    uint32_t columns = tileset_width / (uint32_t)BOARD_CELL_PX;
    // level_place passes a width of 0 when there is no tileset, and the division below needs at
    // least one column.
    if (columns == 0) columns = 1;
    // With 10-pixel cells and a tileset 80 wide there are 8 columns: number 19 gives row 2, column
    // 3, so the cell starts at (30, 20).
    uint32_t row = number / columns;
    uint32_t column = number - row * columns;
    return Rect{(float)column * BOARD_CELL_PX, (float)row * BOARD_CELL_PX, BOARD_CELL_PX, BOARD_CELL_PX};
}

void level_place(const LevelData* level)
{
    const Canvas* tileset = game.assets.tileset;
    uint32_t tileset_width = tileset ? tileset->width : 0;
    for (uint32_t i = 0; i < level->count; i++) {
        const LevelRecord& record = level->records[i];
        Vec3 position = {(float)record.x, (float)record.y, 0.0f};
        if (record.number == LEVEL_NOTHING) continue;
        if (record.number == LEVEL_HEART) {
            // The pool was emptied before the build, so the first heart record
            // is the right half; the referee takes that one as its first piece.
            bool first = entity_find(TAG_HEART) == nullptr;
            // Pool order matters later too: the referee's halves() pairs the pieces with
            // board.halves by it.
            heart_add(first ? game.assets.heart_right : game.assets.heart_left, position);
            continue;
        }
        tile_add(tileset, position, level_tile_source(tile_picture(record.number), tileset_width), (uint8_t)record.number);
    }
}

std::string level_file(uint8_t level, const char* extension)
{
    return "assets/levels/level" + std::to_string((int)level) + extension;
}

Board level_build()
{
    Board board;
    if (game.own.on) {
        std::vector<LevelRecord> records = level_text_records(game.own.level);
        // This LevelData borrows the vector's storage, so records must outlive its uses here and
        // it is not passed to level_free, unlike the one level_read returns.
        LevelData level = {BOARD_SIZE, BOARD_SIZE, (uint16_t)records.size(), records.data()};
        level_to_board(&level);
        level_place(&level);
        board = board_from_level(level);
    } else {
        LevelData* level = level_read(level_file(game.level, ".tx").c_str());
        level_place(level);
        board = board_from_level(*level);
        level_free(level);
    }
    level_title_add();
    return board;
}

std::string level_index_text(const LevelIndex& index)
{
    std::string text = "velmora levels " + std::to_string(LEVEL_INDEX_VERSION) + "\n";
    // The title goes last on the line because it may hold spaces; the parser takes the rest of the
    // line for it.
    for (size_t n = 0; n < index.levels.size(); n++)
        text += "level " + std::to_string(n + 1) + " " + std::to_string((int)index.levels[n].set) + " " +
                index.levels[n].title + "\n";
    return text + "end\n";
}

// A whole decimal number of one to three digits.
static bool small_number(const std::string& word, unsigned& value)
{
    // The digit check keeps out signs and blanks, and the length check keeps stoul within range:
    // 999 is the largest result, and "007" reads as 7.
    if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    value = (unsigned)std::stoul(word);
    return true;
}

// Parses into a fresh index; the caller's is left empty on any fault.
static bool parse_index(const std::string& text, LevelIndex& index, std::string& why)
{
    std::vector<std::string> lines = text_lines(text);
    if (lines.empty() || lines[0] != "velmora levels " + std::to_string(LEVEL_INDEX_VERSION)) {
        why = "it is not a level index of version " + std::to_string(LEVEL_INDEX_VERSION);
        return false;
    }
    bool ended = false;
    for (size_t i = 1; i < lines.size() && !ended; i++) {
        const std::string& line = lines[i];
        std::string at = "line " + std::to_string(i + 1);
        if (line == "end") {
            ended = i + 1 == lines.size();
            if (!ended) {
                why = "lines follow its end";
                return false;
            }
            continue;
        }
        std::istringstream words(line);
        std::string key, number, set;
        // A word that is absent stays empty, and small_number refuses it, so a short line ends in
        // the fault below.
        words >> key >> number >> set;
        unsigned n = 0, s = 0;
        if (key != "level" || !small_number(number, n) || !small_number(set, s)) {
            why = at + " is not understood";
            return false;
        }
        // Gaps and repeats both fail here, which is what lets levels[n - 1] stand for level n
        // everywhere else.
        if (n != index.levels.size() + 1) {
            why = at + ": level " + number + " out of order";
            return false;
        }
        // Keeps the cast in level_count lossless, and lets the one-byte counter in level_set_last
        // step past the last level without wrapping.
        if (n > LEVEL_INDEX_MAX) {
            why = at + ": more than " + std::to_string(LEVEL_INDEX_MAX) + " levels";
            return false;
        }
        uint8_t last_set = index.levels.empty() ? 0 : index.levels.back().set;
        if (s != last_set && s != last_set + 1u) {
            why = at + ": set " + set + " after set " + std::to_string((int)last_set);
            return false;
        }
        std::string title;
        // With nothing after the set number the read fails and title stays empty, which the check
        // below refuses.
        std::getline(words >> std::ws, title);
        bool printable = !title.empty() && title.size() <= LEVEL_NAME_MAX;
        // Bytes above 127 fail whether char is signed or not: negative ones are below the space,
        // the others not below 127.
        for (char c : title) printable = printable && c >= ' ' && c < 127;
        if (!printable) {
            why = at + ": a title is 1 to " + std::to_string(LEVEL_NAME_MAX) + " printable characters";
            return false;
        }
        index.levels.push_back(ShippedLevel{(uint8_t)s, title});
    }
    if (!ended || index.levels.empty()) {
        why = ended ? "it lists no level" : "it is cut short";
        return false;
    }
    return true;
}

bool level_index_parse(const std::string& text, LevelIndex& index, std::string& why)
{
    LevelIndex read;
    bool parsed = parse_index(text, read, why);
    index = parsed ? read : LevelIndex{};
    return parsed;
}

const LevelIndex& level_index()
{
    if (!game.levels_read) {
        // Set before the read, so a failure is not retried: later calls get the empty index, with
        // a level count of 0.
        game.levels_read = true;
        FileRead read = file_read_bounded(LEVEL_INDEX_FILE, LEVEL_INDEX_LIMIT);
        std::string why;
        if (read.status != FileReadStatus::ok || !level_index_parse(read.bytes, game.levels, why)) game.levels = LevelIndex{};
    }
    return game.levels;
}

void level_index_use(const LevelIndex& index)
{
    game.levels = index;
    // Marks the index as read, or the next level_index call would replace it with the file's.
    game.levels_read = true;
}

uint8_t level_count() { return (uint8_t)level_index().levels.size(); }

uint8_t level_set(uint8_t level)
{
    const LevelIndex& index = level_index();
    // The lower bound matters as much as the upper: level 0 would index levels[-1].
    return level >= 1 && level <= index.levels.size() ? index.levels[level - 1].set : 0;
}

uint8_t level_set_last(uint8_t set)
{
    uint8_t last = 0;
    // Later matches overwrite earlier ones: with sets 1, 1, 1, 2, 2, set 1 gives 3 and set 2 gives
    // 5.
    for (uint8_t n = 1; n <= level_count(); n++)
        if (level_set(n) == set) last = n;
    return last;
}

std::string level_title_text(uint8_t level)
{
    if (level < 1 || level > level_count()) return "''Blank Title''";
    return "''" + level_index().levels[level - 1].title + "''";
}

std::string level_title(uint8_t level)
{
    if (level < 1 || level > level_count()) return "";
    return level_index().levels[level - 1].title;
}

void level_title_add()
{
    // An own level is titled by its name, whatever game.level holds.
    std::string text = game.own.on ? "''" + game.own.level.name + "''" : level_title_text(game.level);
    title_add(game.assets.font, text.c_str(), Vec3{0.0f, 56.0f, 0.0f});
}
