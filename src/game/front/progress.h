// The player's progress: the furthest level reached and a record of every level
// played, kept in a small versioned text file in the user's state folder and
// written whole or not at all (a temporary file, then a rename). A file that
// cannot be trusted is set aside, never read in part. It lives beside
// "state.dat", which keeps its own meaning (the level being played).
//
//   velmora progress 2
//   reached 5
//   seen wrap slide
//   level 1 best 6 time 10450 attempts 2 undos 1 hints 0 marks pu split 10450
//   level 2 attempts 1
//   end
//
// A level line holds its number, then names with whole numbers in any order,
// each at most once: best (the fewest moves of a win), time (the shortest win,
// in milliseconds of play), attempts (level starts, a death's and the restart
// key's included), undos and hints (those of every win added up), split (the
// best time of a run from level 1 to the end of this level) and marks: p won at
// par, c won with no undo, u won with no hint. "seen" names what the game has
// explained once. A file of version 1 (reached and "best N M" lines) is read as
// it is and written as version 2 at the next save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* PROGRESS_SAVE_NAME = "progress.txt";
constexpr int PROGRESS_VERSION = 2;
// A progress file is a few hundred bytes; one far larger is not one, and is
// not read.
constexpr size_t PROGRESS_FILE_LIMIT = 16 * 1024;
// Times are kept in whole milliseconds up to this (more than eleven days).
constexpr uint32_t PROGRESS_TIME_LIMIT = 999'999'999;

struct LevelStats {
    uint16_t best = 0;       // moves; 0: not won yet
    uint32_t time_ms = 0;    // the shortest win; 0: none timed
    uint32_t attempts = 0;
    uint32_t undos = 0;
    uint32_t hints = 0;
    uint32_t split_ms = 0;   // the best run's time at this level's win; 0: none
    bool par = false;        // won in par moves or fewer
    bool clean = false;      // won with no undo
    bool unaided = false;    // won with no hint
    bool operator==(const LevelStats&) const = default;
};

struct Progress {
    uint8_t reached = 0;              // 0: nothing saved yet
    std::vector<LevelStats> levels;  // level n at n - 1; as many as were played
    // The things of the board already explained to the player, by name (one
    // lower-case word each); a name this game does not know is kept as it is.
    std::vector<std::string> seen;
};

// The record of a level, an empty one for a level never played.
const LevelStats& progress_level(const Progress& p, uint8_t level);
LevelStats& progress_level_for_change(Progress& p, uint8_t level);

// The time of play as the run timer and the records count it: the level on
// (since it was entered, across its deaths and restarts) and the run, from a
// start of level 1 through each next level in turn. Ticks with the card while
// a level of the game is played and not won yet.
struct RunClock {
    bool ticking = false;
    uint8_t level = 0;       // the level level_ms belongs to
    double level_ms = 0;
    bool level_whole = false;  // level_ms is the whole attempt's (not one resumed from an earlier program)
    bool run_on = false;     // the levels so far were played in turn from level 1
    uint8_t run_next = 0;    // the level the run goes on with
    double run_ms = 0;
    // The last win of the run, as the card shows it: its level, the run's time
    // then and that time against the best split before it (0: none before).
    uint8_t split_level = 0;
    uint32_t split_ms = 0;
    int64_t split_gain_ms = 0;
    bool split_had_best = false;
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

// A level start and a win, as the course of the game sees them. A start counts
// an attempt; a win keeps its moves, time, undos and hints (those of the level's
// history) and the marks it earns, and the run's split.
void progress_level_reached(uint8_t level);
void progress_level_won(uint8_t level, uint16_t moves);
// Whether a thing of the board has been explained; marking one keeps it in the
// file at once.
bool progress_seen(const std::string& name);
void progress_mark_seen(const std::string& name);
// A new game: the progress and its file are forgotten.
void progress_forget();
// The clock of play, advanced by one update's game time.
void progress_clock_tick(double ms);

// The levels of the game, as progress counts them.
uint8_t progress_levels();
// The game is finished: every level of its first set won (the ending follows
// the last of them).
bool progress_finished();
// Every level from the first to this one won.
bool progress_won_up_to(uint8_t last);
// "12.3" under a minute, "4:05.6" under an hour, "1:02:03" beyond; "-" for 0.
std::string progress_time_text(uint32_t ms);
// The marks of a record as letters ("pcu", "-" when none).
std::string progress_marks_text(const LevelStats& record);
