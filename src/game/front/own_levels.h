// The player's own levels: every level text file in their levels folder
// (platform's levels_dir), each proven by the solver before it is offered. A
// file that is not a level, or cannot be won, is listed with the reason, never
// played and never touched.
#pragma once

#include "rules/level_text.h"

#include <cstdint>
#include <string>
#include <vector>

// Larger files are not levels; more files than this are not listed.
constexpr size_t OWN_LEVEL_MAX_BYTES = 16 * 1024;
constexpr size_t OWN_LEVELS_LISTED = 6;

struct OwnLevel {
    std::string file;    // the file's name in the folder
    std::string name;    // the level's name, else the file's name
    bool playable = false;
    std::string reason;  // why it is not, when it is not
    LevelText level;
    uint16_t par = 0;
};

// The folder's level files in name order, at most OWN_LEVELS_LISTED.
std::vector<OwnLevel> own_levels_list();
