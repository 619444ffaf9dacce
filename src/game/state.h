// The game's own state, in one record: where the player is in the course of
// the game, the level's history, the progress and what the cards speak of.
// Nothing else in the game keeps state that lives across frames but the
// pictures of a lifetime (assets.h) and what each entity owns; a test that
// wants a fresh game assigns GameRecord{}.
#pragma once

#include "game/assets.h"
#include "game/front/attempt.h"
#include "game/front/editor.h"
#include "game/board/history.h"
#include "game/board/level.h"
#include "game/front/own_levels.h"
#include "game/front/progress.h"
#include "rules/code.h"
#include "rules/level_text.h"

#include <cstdint>
#include <string>
#include <vector>

// The progress file as this program has met it.
struct ProgressFileState {
    bool loaded = false;              // read once per program
    bool write_failure_said = false;  // a failed write is said once
    bool blocked = false;             // a file that cannot be read is never written over
};

// The course of the game between scenes.
struct Course {
    bool restart_by_hand = false;     // the next level start is the restart key's
    bool progress_fault_told = false; // state.dat's faults are said once
    bool resume_pending = false;      // the next level start resumes this attempt
    KeptAttempt resuming;
    bool ending_held = false;         // the ending's last picture is up
    bool attempt_fault_told = false;  // the kept attempt's failed write is said once
};

// A replay: the last win's code, and the one being watched.
struct Replays {
    std::string last_code;
    Replay watching;
    bool playing = false;
    size_t next_move = 0;
    float waited_ms = 0;
};

// A level of the player's own in place of the shipped one.
struct OwnPlay {
    bool on = false;
    LevelText level;
    uint16_t par = 0;
};

// What the menu read for its pages.
struct MenuMemory {
    KeptAttempt kept;
    bool has_kept = false;
    std::string replay_notice;
    std::vector<OwnLevel> yours;
};

struct GameRecord {
    // The level being played, 1-based; 0 before the first level start. Lives
    // for the whole program, across restarts.
    uint8_t level = 0;
    // The intro has not been played yet; survives restarts.
    bool first_start = true;
    // The menu is up: from a start with progress saved, or from a level, until
    // a line of it starts a level or a new game. Survives restarts, so the
    // restart key brings the menu back.
    bool menu_shown = false;
    // A level of the game is in play, so the history and the progress are
    // kept; the unit tests' boards keep neither.
    bool level_in_play = false;
    // The moves of the attempt under way, as the card shows them: the board's.
    uint16_t moves = 0;
    History history;
    Progress progress = {};
    // The time of play, for the records and the run timer.
    RunClock run;
    // The images and font of the lifetime (assets.h), set by game_load.
    GameAssets assets = {};
    // The shipped levels' index (level.h), once it has been read.
    LevelIndex levels;
    bool levels_read = false;
    // The level the card speaks of and its par (0 when its par file is missing
    // or broken): the level being played, or the one the menu points at, which
    // shows no moves.
    uint8_t card_level = 0;
    uint16_t card_par = 0;
    bool card_shows_moves = true;
    ProgressFileState progress_file;
    Course course;
    Replays replays;
    OwnPlay own;
    MenuMemory menu;
    EditorMemory editor;
    // The hint's solution kept for the board its next move leads to.
    Board hint_board;
    std::string hint_moves;
};

extern GameRecord game;
