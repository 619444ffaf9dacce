// Codes: a replay (a level and the moves that won it) or a level of a player's
// own, as short, URL-safe text with the game's version and a checksum, for
// players to pass around. The text is base64url of a few bytes: the kind, the
// version, then a replay's level, move count and moves two bits each, or a
// level's name and its cells in runs; last a 16-bit checksum of all before it.
#pragma once

#include <cstdint>
#include "rules/level_text.h"

#include <string>

// The version a code names: the game's major and minor version in one byte.
constexpr uint8_t CODE_VERSION = (VELMORA_VERSION_MAJOR << 4) | VELMORA_VERSION_MINOR;
// Far longer than any solution; a code of more is not one.
constexpr size_t CODE_MAX_MOVES = 4096;

struct Replay {
    uint8_t level = 0;
    std::string moves;  // L, R, U and D
};

std::string replay_code(const Replay& replay, uint8_t version = CODE_VERSION);
// False, with one line saying why, for text that is not a replay code of this
// version: cut or not a code at all, altered (the checksum), of another version.
bool replay_parse(const std::string& code, Replay& replay, std::string& why);

// A level as a code: its name and its cells in the default legend (cells of
// numbers that legend does not have are walls).
std::string level_code(const LevelText& level);
// False, with one line saying why, for text that is not a level code of this
// version. Whether the level can be won is the caller's to ask.
bool level_code_parse(const std::string& code, LevelText& level, std::string& why);
