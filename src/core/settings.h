// The player's settings: a small versioned text file in the user's state
// folder, read once at start and written whole whenever a setting changes.
// A file that cannot be trusted (garbage, or written by a newer version) is set
// aside with one line on the terminal and the defaults are used; a missing one
// just means the defaults.
#pragma once

#include <cstddef>
#include <string>

struct Settings {
    bool muted = false;     // all sound off
    bool windowed = false;  // a window instead of full screen
    // The run timer: the run's time and each level's split on screen.
    bool run_timer = false;
};

constexpr int SETTINGS_VERSION = 1;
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
