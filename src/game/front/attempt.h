// The kept attempt: the level in play and its commands since the level's start
// (moves, undos, redos and restarts), written to the player's state folder whole or
// not at all after every command, so the game can resume the board, the moves
// and what undo can take back exactly, after the menu, a closed window, a crash
// or a reload. A small versioned text file:
//
//   velmora attempt 1
//   level 7
//   log RRDZL
//   end
#pragma once

#include <cstdint>
#include <string>

constexpr const char* ATTEMPT_FILE = "attempt.txt";
constexpr int ATTEMPT_VERSION = 1;
// Far more than any attempt is played for; a larger file is not an attempt.
constexpr size_t ATTEMPT_MAX_BYTES = 256 * 1024;

struct KeptAttempt {
    uint8_t level = 0;
    std::string log;
};

std::string attempt_text(const KeptAttempt& attempt);
// False, and why, for a text that is not an attempt of this version.
bool attempt_parse(const std::string& text, KeptAttempt& attempt, std::string& why);

// Writes the history's attempt (or removes the file when it holds nothing yet).
void attempt_save();
// The attempt is over (won, or left for another level): its file goes.
void attempt_forget();
// The kept attempt, if the file holds one; a file that is not one is set aside
// as "attempt.txt.bad" with one line saying why.
bool attempt_load(KeptAttempt& attempt);
// Sets the file aside with one line, as a kept attempt that does not replay.
void attempt_set_aside(const std::string& why);
