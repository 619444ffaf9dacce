// Replays of wins: their codes, the clipboard, and playing one back.
#include "game/front/replay.h"
#include "game/state.h"

#include "core/clock.h"
#include "core/engine.h"
#include "core/platform.h"
#include "game/front/controls.h"
#include "game/board/history.h"
#include "game/board/level.h"
#include "game/board/referee.h"
#include "rules/solver.h"

#include <cstdio>


// Turns a won attempt into a code and feeds a code back as commands. Everything works on
// game.replays: a win replaces last_code, while replay_begin fills watching and sets playing,
// which replay_next depends on until replay_end clears both. replay_begin checks nothing itself,
// so replay_check has to come first.
const std::string& replay_last_code() { return game.replays.last_code; }

void replay_note_win(uint8_t level, const Board& start, const std::string& log)
{
    std::string moves = history_path(start, log);
    // An empty path makes no code, and the code of an earlier win stays.
    if (moves.empty()) return;
    game.replays.last_code = replay_code(Replay{level, moves});
    game_note(("replay " + game.replays.last_code).c_str());
}

void replay_copy_if_asked()
{
    if (game.replays.last_code.empty() || !controls_copy_released()) return;
    clipboard_set(game.replays.last_code.c_str());
    game_note("copy replay");
}

bool replay_check(const std::string& code, Replay& replay, std::string& why)
{
    if (!replay_parse(code, replay, why)) return false;
    // Tested before the number is used to name a level file.
    if (replay.level < 1 || replay.level > level_count()) {
        why = "level " + std::to_string(replay.level) + " is not a level of the game";
        return false;
    }
    LevelData* level = level_read(level_file(replay.level, ".tx").c_str());
    Board start = board_from_level(*level);
    level_free(level);
    size_t played = 0;
    // Winning is not enough: played must equal the length, so moves left over after the win refuse
    // the code.
    if (play_moves(start, replay.moves, &played) != Outcome::Won || played != replay.moves.size()) {
        why = "its moves do not win level " + std::to_string(replay.level);
        return false;
    }
    return true;
}

void replay_begin(const Replay& replay)
{
    game.replays.watching = replay;
    game.replays.playing = true;
    game.replays.next_move = 0;
    game.replays.waited_ms = 0;
    game.level = replay.level;
}

bool replay_playing() { return game.replays.playing; }

void replay_level_started()
{
    if (!game.replays.playing) return;
    game.level_in_play = false;
    game.replays.next_move = 0;
    game.replays.waited_ms = 0;
    game_note("replay watch");
}

Command replay_next(bool at_rest, const Board& board, Board& skip_to, bool& skipped)
{
    skipped = false;
    if (!game.replays.playing || game.replays.next_move >= game.replays.watching.moves.size()) return CMD_NONE;
    // Time counts while the board is still moving, so a move that takes 300 ms to settle leaves
    // 200 ms to wait.
    game.replays.waited_ms = (float)((double)game.replays.waited_ms + frame_step_ms());
    if (!at_rest) return CMD_NONE;
    // With 10 moves and next_move at 3, the substring takes the 6 at indexes 3 to 8 and leaves
    // index 9.
    if (controls_confirm_released() && game.replays.next_move + 1 < game.replays.watching.moves.size()) {
        // To the end at once: every move but the winning one, which is shown.
        play_moves(board, game.replays.watching.moves.substr(game.replays.next_move, game.replays.watching.moves.size() - 1 - game.replays.next_move), nullptr,
                   &skip_to);
        skipped = true;
        game.replays.next_move = game.replays.watching.moves.size() - 1;
        // A full wait passes the test below, so this same call returns the winning move along with
        // skip_to.
        game.replays.waited_ms = REPLAY_MOVE_MS;
    }
    if (game.replays.waited_ms < REPLAY_MOVE_MS) return CMD_NONE;
    game.replays.waited_ms = 0;
    return command_of_letter(game.replays.watching.moves[game.replays.next_move++]);
}

void replay_end()
{
    game.replays.playing = false;
    // last_code is left alone, so it can still be copied.
    game.replays.watching = Replay{};
}
