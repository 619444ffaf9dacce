// The player's settings: a small versioned text file in the user's state
// folder, read once at start and written whole whenever a setting changes.
// A file that cannot be trusted (garbage, or written by a newer version) is set
// aside with one line on the terminal and the defaults are used; a missing one
// just means the defaults.
#pragma once

#include "core/keys.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct Settings {
    bool muted = false;          // all sound off
    bool windowed = false;       // a window instead of full screen
    bool high_contrast = false;  // the halves in two hues, outlined, on a lighter board
    bool calm_motion = false;    // a quick fade for the curtain, no flash, moves shown at once
    bool move_on_press = false;  // a move starts as its key goes down and repeats while held
    // The run timer: the run's time and each level's split on screen.
    bool run_timer = false;
    // The key of each command the player chose; 0 keeps the game's own key
    // for it (by place or by label, as the hosts give it).
    uint8_t keys[KEYCMD_COUNT] = {};
};

// Version 2 added the last three switches and the keys; a version 1 file is
// read as it was, with those at their defaults.
constexpr int SETTINGS_VERSION = 2;
constexpr const char* SETTINGS_FILE_NAME = "settings.txt";
// A settings file is a few dozen bytes; one far larger is not one, and is not read.
constexpr size_t SETTINGS_FILE_LIMIT = 4096;


// SETTINGS_FILE_NAME in the user's state folder (the user_file service);
// empty when there is no such folder.
std::string settings_default_path();

// The text of a settings file and back. settings_parse returns false for a
// text it cannot trust; *newer says whether it came from a newer version.
std::string settings_text(const Settings& values);
bool settings_parse(const std::string& text, Settings* values, bool* newer);

// Reads the file at path into the settings in force (the defaults when it is
// missing; set aside as path + ".bad", or ".bad.2" ... when that is taken, when
// it is not to be trusted). From then on settings_save writes to that path,
// unless the file is there but could not be read: then it is left as it is,
// named with the system's reason, and not written over in this run.
void settings_init(const std::string& path);
// Writes the settings in force, if settings_init named a file; a failed write
// says so in one line and the game goes on.
void settings_save();

// The key a command is on now: the player's choice, else the game's own (W A
// S D and Z by their place, the other letters by their label, Enter, F11).
uint8_t settings_command_key(KeyCommand command);
// The game's own key for a command, whatever the player chose.
uint8_t settings_own_key(KeyCommand command);

// Mutes or unmutes all sound, stops the cue playing when muting, and keeps the
// choice in the settings file.
void sound_toggle_mute();
