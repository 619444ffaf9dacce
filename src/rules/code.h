// Codes: a replay (a level and the moves that won it) as short, URL-safe text
// with the game's version and a checksum, for players to pass around. The
// text is base64url of a few bytes: the kind, the version, the level, the move
// count, the moves two bits each, then a 16-bit checksum of all before it.
#pragma once

#include <cstdint>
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
