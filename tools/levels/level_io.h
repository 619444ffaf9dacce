// Reading level files for the command-line tools.
#pragma once

#include "core/files.h"
#include "rules/level_text.h"
#include "rules/solver.h"

#include <string>

// The whole file through the engine's reader; false, with a message, when it is
// missing or empty.
inline bool read_level_text(const std::string& path, std::string& out, std::string& error)
{
    FileBlob* blob = file_read_blob(path.c_str());
    bool read = blob->data != nullptr;
    if (read) out.assign((const char*)blob->data, (size_t)blob->size);
    blob_free(blob);
    if (!read) error = path + ": missing or empty";
    return read;
}

// A level in either form, by its extension: .tx records or the text grid.
inline bool load_level_records(const std::string& path, std::vector<LevelRecord>& records, std::string& error)
{
    std::string bytes;
    if (!read_level_text(path, bytes, error)) return false;
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".tx") == 0) {
        records = level_records_from_bytes((const uint8_t*)bytes.data(), bytes.size());
        return true;
    }
    LevelText text;
    if (!level_text_parse(bytes, text, error)) {
        error = path + ": " + error;
        return false;
    }
    records = level_text_records(text);
    return true;
}

// The board of records in file coordinates, as the game builds it; false unless
// the level has exactly two heart records.
inline bool board_of_records(std::vector<LevelRecord> records, Board& board)
{
    LevelData level = {BOARD_SIZE, BOARD_SIZE, (uint16_t)records.size(), records.data()};
    level_to_board(&level);
    board = board_from_level(level);
    return board.half_count == 2;
}

// A level file's board: false, with a message, when it cannot be read or has
// not exactly two heart records.
inline bool load_level_board(const std::string& path, Board& board, std::string& error)
{
    std::vector<LevelRecord> records;
    if (!load_level_records(path, records, error)) return false;
    if (!board_of_records(records, board)) {
        error = path + ": a level needs two heart records";
        return false;
    }
    return true;
}
