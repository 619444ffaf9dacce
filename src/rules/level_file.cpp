// Reading level files.
#include "rules/level_file.h"

#include "core/bytes.h"
#include "core/files.h"

#include <cstdlib>

// Reads a level file's records into a heap LevelData whose cells are in board coordinates.
// level_read passes the file's bytes to level_parse, which fills the records and then has
// level_to_board shift them; level_free releases the records and the level.
static constexpr uint32_t LEVEL_SIDE = 11;

LevelData* level_parse(const uint8_t* data, size_t size)
{
    LevelData* level = (LevelData*)calloc(1, sizeof(LevelData));
    level->width = LEVEL_SIDE;
    level->height = LEVEL_SIDE;
    // A partial record at the end is dropped: 25 bytes give two records. Null data gives count 0
    // and leaves records null.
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

// Runs once per level, as a second pass would move the cells again. The top-left (0, 0) becomes
// (-5, 5): x is 0 - 5 and y is 11 - 0 - 1 - 5.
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
