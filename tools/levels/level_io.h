// Reading level files for the command-line tools.
#pragma once

#include "level_text.h"

#include <fstream>
#include <sstream>
#include <string>

inline bool read_whole(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

// A level in either form, by its extension: .tx records or the text grid.
inline bool load_level_records(const std::string& path, std::vector<LevelRecord>& records, std::string& error)
{
    std::string bytes;
    if (!read_whole(path, bytes)) {
        error = path + ": cannot be read";
        return false;
    }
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
