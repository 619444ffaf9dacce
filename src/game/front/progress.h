// The player's progress: the furthest level reached and the best move count of
// every level won, kept in a small versioned text file in the user's state
// folder and written whole or not at all (a temporary file, then a rename).
// A file that cannot be trusted is set aside, never read in part. It lives
// beside "state.dat", which keeps its own meaning (the level being played).
//
//   velmora progress 1
//   reached 5
//   best 1 6
//   best 2 9
//   seen wrap slide
//   end
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* PROGRESS_SAVE_NAME = "progress.txt";
constexpr int PROGRESS_VERSION = 1;
constexpr uint8_t PROGRESS_LEVELS = 7;
// A progress file is a hundred-odd bytes; one far larger is not one, and is
// not read.
constexpr size_t PROGRESS_FILE_LIMIT = 16 * 1024;

struct Progress {
    uint8_t reached;                       // 0: nothing saved yet
    uint16_t best[PROGRESS_LEVELS + 1];    // by level, 1-based; 0: not won yet
    // The things of the board already explained to the player, by name (one
    // lower-case word each); a name this game does not know is kept as it is.
    std::vector<std::string> seen;

    bool operator==(const Progress&) const = default;
};


// In the player's state folder, beside "state.dat" (user_file); empty when the
// host has no usable folder, and then nothing is kept.
std::string progress_path();

// The text of a progress, and back. A text that is empty, cut short, of
// another version or not of this form gives false and why; a level beyond the
// last is brought back to it.
std::string progress_text(const Progress& p);
bool progress_parse(const std::string& text, Progress& p, std::string& why);

// Reads the file once per program (later calls do nothing). A file read whole
// that is not a progress file is renamed to "progress.txt.bad" (".bad.2", ...
// when that name is taken) with one line saying so, and the game starts fresh.
// A file that is there but cannot be read (no permission, a folder in its
// place) is left as it is and named with the system's reason; nothing is
// written over it until a later save finds it readable.
void progress_load();
// Writes the file; a failure says so once per program, and play goes on.
bool progress_write();

// A level start and a win, as the course of the game sees them.
void progress_level_reached(uint8_t level);
void progress_level_won(uint8_t level, uint16_t moves);
// Whether a thing of the board has been explained; marking one keeps it in the
// file at once.
bool progress_seen(const std::string& name);
void progress_mark_seen(const std::string& name);
// A new game: the progress and its file are forgotten.
void progress_forget();
