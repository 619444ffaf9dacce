// The course of the game: the images and font of a lifetime, the intro, the
// start of each level, the ending, and the progress file "state.dat" that holds
// the level being played while a level is on.
#pragma once

#include "core/types.h"

#include <cstdint>

// A user file: it lives in the user's own state folder (user_file), never
// beside the data.
constexpr const char* PROGRESS_FILE = "state.dat";
constexpr uint8_t HEART_PICTURE_WIDTH = 62;
constexpr uint8_t HEART_PICTURE_HEIGHT = 110;
// How long the intro's last picture, the instruction, stays unless a key ends it.
constexpr float INTRO_HOLD_MS = 4000.0f;
// Watches for the keys that skip a video.
constexpr EntityTag TAG_VIDEO_SKIP = 11;


// Loads the pictures and the font and adds the first scene: the intro on the
// very first start, else the current level. A required picture, the font or a
// video that is missing or malformed stops the program with a message naming it.
void game_load();
// Frees what game_load loaded and deletes the progress file.
void game_unload();

// The frame and its two cards, as a level and the menu show them: the heart
// strip with the card's numbers and the mute mark on the left, the key lines
// on the right.
void frame_add();
void level_start();
// Starts the attempt's level and replays its commands: the board, the moves
// and the undo history as they were.
struct KeptAttempt;
void level_resume(const KeptAttempt& attempt);
// Enter in a level, both halves at rest: the menu the game opens on. The
// progress file keeps what was reached; state.dat goes, as no level is on,
// and whatever the menu starts begins afresh.
void level_leave_for_menu();
void intro_start();
// The ending: its last picture stays until a key, then the menu.
void ending_start();
void progress_save();
void request_quit();
