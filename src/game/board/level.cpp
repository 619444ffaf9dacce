// Level files, board construction and level titles.
#include "game/board/tags.h"
#include "game/board/level.h"
#include "game/state.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/board/board.h"
#include "game/board/heart.h"
#include "game/board/tiles.h"
#include "rules/level_text.h"
#include "scene/title.h"

#include <string>
#include <vector>

#include <cstdio>
#include <cstdlib>




void level_use_own(const LevelText& level, uint16_t par)
{
    game.own.on = true;
    game.own.level = level;
    game.own.par = par;
}

void level_use_shipped() { game.own.on = false; }
bool level_is_own() { return game.own.on; }
uint16_t level_own_par() { return game.own.on ? game.own.par : 0; }


Rect level_tile_source(uint16_t number, uint32_t tileset_width)
{
    // A tileset narrower than one cell still has one column, and a wide one
    // keeps all of its columns.
    uint32_t columns = tileset_width / (uint32_t)BOARD_CELL_PX;
    if (columns == 0) columns = 1;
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
            heart_add(first ? game.assets.heart_right : game.assets.heart_left, position);
            continue;
        }
        tile_add(tileset, position, level_tile_source(record.number, tileset_width), (uint8_t)record.number);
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

const char* level_title_text(uint8_t level)
{
    static const char* const TITLES[] = {
        "''Stay in line''",         "''Normally a Smart Kid''", "''What a Freak!''",
        "''Borderline Hurtful''",   "''Stay Friends''",         "''Sadness is but a Wall''",
        "''So Sensitive''",
    };
    if (level >= 1 && level <= 7) return TITLES[level - 1];
    return "''Blank Title''";
}

std::string level_title(uint8_t level)
{
    if (level < 1 || level > 7) return "";
    std::string title = level_title_text(level);
    // The title band's text is quoted with doubled apostrophes.
    if (title.size() >= 4 && title.rfind("''", 0) == 0 && title.compare(title.size() - 2, 2, "''") == 0)
        title = title.substr(2, title.size() - 4);
    return title;
}

void level_title_add()
{
    std::string own_title = "''" + game.own.level.name + "''";
    const char* text = game.own.on ? own_title.c_str() : level_title_text(game.level);
    title_add(game.assets.font, text, Vec3{0.0f, 56.0f, 0.0f});
}
