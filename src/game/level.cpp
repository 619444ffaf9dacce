// Level files, board construction and level titles.
#include "game/level.h"
#include "core/bytes.h"

#include "core/files.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/board.h"
#include "game/heart.h"
#include "game/tiles.h"
#include "scene/title.h"

#include <cstdio>
#include <cstdlib>

uint8_t current_level = 0;

static char level_path[255];


LevelData* level_parse(const uint8_t* data, size_t size)
{
    LevelData* level = (LevelData*)calloc(1, sizeof(LevelData));
    level->width = BOARD_SIZE;
    level->height = BOARD_SIZE;
    size_t count = data ? size / LEVEL_RECORD_BYTES : 0;
    if (count > LEVEL_MAX_RECORDS) count = LEVEL_MAX_RECORDS;
    level->count = (uint16_t)count;
    if (count > 0) level->records = (LevelRecord*)calloc(count, sizeof(LevelRecord));
    for (size_t i = 0; i < count; i++) {
        const uint8_t* bytes = data + i * LEVEL_RECORD_BYTES;
        LevelRecord& record = level->records[i];
        record.number = read_u16(bytes);
        record.x = (int16_t)read_u16(bytes + 2);
        record.y = (int16_t)read_u16(bytes + 4);
        record.unused_a = bytes[6];
        record.unused_b = bytes[7];
        record.unused_c = read_u16(bytes + 8);
    }
    level_to_board(level);
    return level;
}

LevelData* level_read(const char* path)
{
    FileBlob* blob = file_read_blob(path);
    LevelData* level = level_parse(blob->data, (size_t)blob->size);
    blob_free(blob);
    return level;
}

void level_to_board(LevelData* level)
{
    int16_t w = (int16_t)level->width, h = (int16_t)level->height;
    for (uint32_t i = 0; i < level->count; i++) {
        LevelRecord& record = level->records[i];
        // Rows count from the top in the file and upwards on the board. The
        // fields are 16-bit like the file's, and out-of-board cells are kept.
        record.y = (int16_t)(h - record.y - 1);
        record.x = (int16_t)(record.x - w / 2);
        record.y = (int16_t)(record.y - h / 2);
    }
}

void level_free(LevelData* level)
{
    if (!level) return;
    free(level->records);
    free(level);
}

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
    const Canvas* tileset = game_assets.tileset;
    uint32_t tileset_width = tileset ? tileset->width : 0;
    for (uint32_t i = 0; i < level->count; i++) {
        const LevelRecord& record = level->records[i];
        Vec3 position = {(float)record.x, (float)record.y, 0.0f};
        if (record.number == LEVEL_NOTHING) continue;
        if (record.number == LEVEL_HEART) {
            // The pool was emptied before the build, so the first heart record
            // is the right half; the referee takes that one as its first piece.
            bool first = entity_find(TAG_HEART) == nullptr;
            heart_add(first ? game_assets.heart_right : game_assets.heart_left, position);
            continue;
        }
        tile_add(tileset, position, level_tile_source(record.number, tileset_width), (uint8_t)record.number);
    }
}

void level_build()
{
    snprintf(level_path, sizeof level_path, "assets/levels/level%i.tx", (int)current_level);
    LevelData* level = level_read(level_path);
    level_place(level);
    level_free(level);
    level_title_add();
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

void level_title_add()
{
    title_add(game_assets.font, level_title_text(current_level), Vec3{0.0f, 56.0f, 0.0f});
}
