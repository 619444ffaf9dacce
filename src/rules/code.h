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
// The longest text a code of each kind can be (base64url of its most bytes):
// a longer text is refused before it is decoded.
constexpr size_t code_chars(size_t bytes) { return (bytes * 4 + 2) / 3; }
constexpr size_t REPLAY_CODE_MAX_CHARS = code_chars(5 + (CODE_MAX_MOVES + 3) / 4 + 2);
constexpr size_t LEVEL_CODE_MAX_CHARS = code_chars(3 + LEVEL_NAME_MAX + BOARD_CELLS + 2);

// Why a text is not a code the game can take, for a host that says it in a
// few words (the why of the parse functions is the whole sentence).
enum class CodeFault : uint8_t {
    none,
    cut,            // cut short, or no code at all
    too_long,       // longer than any code of its kind
    altered,        // the checksum does not match
    other_kind,     // a replay code where a level code was asked for, or the other way
    other_version,  // made by another version of the game
    not_a_level,    // whole and sealed, but its cells are no board
};

struct Replay {
    uint8_t level = 0;
    std::string moves;  // L, R, U and D
};

// What a code holds first: which kind of code it is.
enum CodeKind : uint8_t { CODE_KIND_REPLAY = 1, CODE_KIND_LEVEL = 2 };
// Any bytes as a code of that kind: the kind, the bytes and the checksum, as
// the text players pass around. The parsers then meet those bytes past the
// checksum (for fuzzing them).
std::string code_sealed(CodeKind kind, const uint8_t* data, size_t size);

std::string replay_code(const Replay& replay, uint8_t version = CODE_VERSION);
// False, with one line saying why, for text that is not a replay code of this
// version: cut or not a code at all, altered (the checksum), of another version.
bool replay_parse(const std::string& code, Replay& replay, std::string& why, CodeFault* fault = nullptr);

// A level as a code: its name and its cells in the default legend (cells of
// numbers that legend does not have are walls).
std::string level_code(const LevelText& level);
// False, with one line saying why, for text that is not a level code of this
// version. Whether the level can be won is the caller's to ask.
bool level_code_parse(const std::string& code, LevelText& level, std::string& why, CodeFault* fault = nullptr);
