// Replays: every win makes a code of its level and moves (rules/code.h); C
// copies the last one to the clipboard, and a code is played back on its level
// at two moves a second, Enter skipping to the winning move, then back to the
// menu. A replay keeps no progress, history or attempt.
#pragma once

#include "rules/code.h"
#include "rules/step.h"

#include <string>

constexpr float REPLAY_MOVE_MS = 500.0f;

// The code of the last win in this program; empty before the first.
const std::string& replay_last_code();
// A win on a board that started as start, after the attempt's log: its code,
// noted ("replay CODE") and kept as the last.
void replay_note_win(uint8_t level, const Board& start, const std::string& log);
// C was let go: the last win's code goes to the clipboard.
void replay_copy_if_asked();

// Checks a code against the level it names (its file read from the data
// folder): false, with why, unless it is a code of this version for a level
// of the game whose moves win it, every one of them.
bool replay_check(const std::string& code, Replay& replay, std::string& why);
// The next level start plays the replay instead of the player.
void replay_begin(const Replay& replay);
// A replay is being played.
bool replay_playing();
// The level start of a replay: no progress or history is kept for it.
void replay_level_started();
// In each update of a replay's level: the next move, if one is due (CMD_NONE
// otherwise). Enter at rest plays all but the last at once: then skipped is
// set and skip_to is the board to show before that move.
Command replay_next(bool at_rest, const Board& board, Board& skip_to, bool& skipped);
// The replay has been watched: the menu follows.
void replay_end();
