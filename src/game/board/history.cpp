// The history of the level being played.
#include "game/board/history.h"
#include "game/state.h"

GameRecord game;

// Far more than any attempt needs; the oldest entries go first.
static constexpr size_t HISTORY_LIMIT = 10000;

static void push(History& h, const Board& board)
{
    if (h.undo.size() >= HISTORY_LIMIT) h.undo.erase(h.undo.begin());
    h.undo.push_back(board);
}

// The restart key on the same level keeps the board it left, unless nothing
// was moved or that board is kept already (a restart in the middle of a glide
// finds the board before that move kept).
static void restart_kept(History& h)
{
    h.redo.clear();
    if (h.has_rest && h.rest.moves > 0 && (h.undo.empty() || !(h.undo.back() == h.rest))) push(h, h.rest);
}

void history_level_begin(uint8_t level, bool restart_by_hand)
{
    if (level != game.history.level) {
        game.history = History{};
        game.history.level = level;
    } else if (restart_by_hand) {
        restart_kept(game.history);
        game.history.log += command_letter(CMD_RESTART);
    }
    game.history.has_rest = false;
    game.moves = 0;
    game.level_in_play = true;
}

void history_reset()
{
    game.level_in_play = false;
    game.history = History{};
    game.moves = 0;
}

size_t history_size() { return game.history.undo.size(); }

void history_note_rest(const Board& board)
{
    if (!game.level_in_play) return;
    game.history.rest = board;
    game.history.has_rest = true;
}

void history_moved(const Board& before, Command move, bool counted)
{
    if (!game.level_in_play) return;
    game.history.log += command_letter(move);
    game.history.redo.clear();
    if (counted) push(game.history, before);
}

// Undo and redo on a history: the board now goes on the other stack.
static bool step_back(std::vector<Board>& from, std::vector<Board>& to, const Board& now, Board& board)
{
    if (from.empty()) return false;
    board = from.back();
    from.pop_back();
    to.push_back(now);
    return true;
}

// Undo or redo as the player asks for it: kept in the log, the board it gives
// the one at rest.
static bool go_back(Command command, const Board& now, Board& board)
{
    if (game.level_in_play) game.history.log += command_letter(command);
    bool undo = command == CMD_UNDO;
    if (!step_back(undo ? game.history.undo : game.history.redo, undo ? game.history.redo : game.history.undo, now, board)) return false;
    game.history.rest = board;
    game.history.has_rest = true;
    return true;
}

bool history_undo(const Board& now, Board& board) { return go_back(CMD_UNDO, now, board); }
bool history_redo(const Board& now, Board& board) { return go_back(CMD_REDO, now, board); }

// The attempt's log played from the level's first board: the history it makes,
// and the moves from the first board to where it ends (what undo took back
// left out). False for a log with anything else than the attempt's commands;
// a winning move ends it, and says so.
static bool simulate(const Board& start, const std::string& log, History& h, Board& now, std::string& path,
                     bool& won)
{
    // The path at each board kept for undo and redo.
    std::vector<std::string> undo_paths, redo_paths;
    now = start;
    path.clear();
    won = false;
    auto back = [&](std::vector<Board>& from, std::vector<Board>& to, std::vector<std::string>& from_paths,
                    std::vector<std::string>& to_paths) {
        if (from.empty()) return;
        to.push_back(now);
        to_paths.push_back(path);
        now = from.back();
        path = from_paths.back();
        from.pop_back();
        from_paths.pop_back();
    };
    for (char letter : log) {
        Command command = command_of_letter(letter);
        if (command_is_move(command)) {
            if (won) return false;
            Board next;
            Outcome outcome = board_next(now, command, next);
            h.redo.clear();
            redo_paths.clear();
            if (next.moves != now.moves) {
                push(h, now);
                undo_paths.push_back(path);
                if (undo_paths.size() > h.undo.size()) undo_paths.erase(undo_paths.begin());
            }
            path += letter;
            won = outcome == Outcome::Won;
            // A death starts the level again; the history stays.
            now = outcome == Outcome::Died ? start : next;
            if (outcome == Outcome::Died) path.clear();
        } else if (command == CMD_UNDO) {
            back(h.undo, h.redo, undo_paths, redo_paths);
        } else if (command == CMD_REDO) {
            back(h.redo, h.undo, redo_paths, undo_paths);
        } else if (command == CMD_RESTART) {
            h.rest = now;
            h.has_rest = true;
            size_t kept = h.undo.size();
            restart_kept(h);
            if (h.undo.size() > kept) undo_paths.push_back(path);
            redo_paths.clear();
            now = start;
            path.clear();
        } else {
            return false;
        }
        h.rest = now;
        h.has_rest = true;
    }
    return true;
}

bool history_replay(uint8_t level, const Board& start, const std::string& log, Board& board)
{
    History h;
    h.level = level;
    Board now;
    std::string path;
    bool won = false;
    if (!simulate(start, log, h, now, path, won) || won) return false;
    h.log = log;
    game.history = h;
    game.moves = now.moves;
    game.level_in_play = true;
    board = now;
    return true;
}

std::string history_path(const Board& start, const std::string& log)
{
    History h;
    Board now;
    std::string path;
    bool won = false;
    if (!simulate(start, log, h, now, path, won)) return "";
    return path;
}
