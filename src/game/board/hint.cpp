// Hints: the solver asked a slice at a time, and what it answers shown.
#include "game/board/hint.h"
#include "game/state.h"

#include "core/clock.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/front/banner.h"
#include "game/board/board.h"
#include "game/front/controls.h"
#include "game/board/heart.h"
#include "game/board/history.h"
#include "game/board/referee.h"
#include "graphics/screen.h"

#include <string>

// The solution found last, kept for the board its next move leads to, so the
// hint after a hinted move shows at once.

static Hint* the_hint() { return (Hint*)entity_find(TAG_HINT); }

static const char* move_name(char letter)
{
    switch (letter) {
    case 'L': return "left";
    case 'R': return "right";
    case 'U': return "up";
    default: return "down";
    }
}

static void set_line(Hint* hint, const std::string& text)
{
    canvas_free(hint->line);
    hint->line = banner_render(text);
}

// A half's picture, every other pixel left out: where it would go.
static Canvas* ghost_of(const Canvas* sheet)
{
    Canvas* ghost = canvas_new(size_make(HEART_CELL_PX, HEART_CELL_PX));
    if (!sheet || sheet->width < HEART_CELL_PX || sheet->height < HEART_CELL_PX) return ghost;
    for (uint16_t y = 0; y < HEART_CELL_PX; y++)
        for (uint16_t x = 0; x < HEART_CELL_PX; x++)
            if ((x + y) % 2 == 0) canvas_set(ghost, x, y, canvas_get(sheet, x, y));
    return ghost;
}

void hint_add()
{
    Hint* hint = new Hint{};
    hint->ghosts[0] = ghost_of(game.assets.heart_right);
    hint->ghosts[1] = ghost_of(game.assets.heart_left);
    // A hold from the level before (H still down at its win) plays nothing here.
    hint->hold_broken = controls_hint_held();
    entity_add(hint, TAG_HINT, hint_update, hint_draw, hint_free);
}

void hint_free(void* object)
{
    Hint* hint = (Hint*)object;
    entity_remove(hint);
    canvas_free(hint->line);
    canvas_free(hint->ghosts[0]);
    canvas_free(hint->ghosts[1]);
    delete hint;
}

static void show(Hint* hint)
{
    hint->state = HintState::Shown;
    game.history.hints++;
    set_line(hint, std::string("Hint: ") + move_name(hint->moves[0]));
    game_note((std::string("hint ") + hint->moves[0]).c_str());
}

static void ask(Hint* hint, const Board& board)
{
    hint->asked = board;
    hint->show_when_found = true;
    hint->undo_probe = 0;
    if (board == game.hint_board && !game.hint_moves.empty()) {
        hint->moves = game.hint_moves;
        show(hint);
        return;
    }
    hint->state = HintState::Searching;
    hint->search.begin(board, HINT_BUDGET);
    set_line(hint, "Thinking...");
}

// The answer for the board asked, or, from a board with no way on, the first
// board back in the history that has one.
static void searched(Hint* hint)
{
    const SolveResult& result = hint->search.result();
    if (result.solvable && hint->undo_probe == 0) {
        hint->moves = result.moves;
        show(hint);
        return;
    }
    if (result.solvable) {
        hint->state = HintState::Stuck;
        game.history.hints++;
        size_t n = hint->undo_probe;
        set_line(hint, "No way on: undo " + std::to_string(n) + (n == 1 ? " move" : " moves"));
        game_note(("hint undo " + std::to_string(n)).c_str());
        return;
    }
    if (result.out_of_budget || hint->undo_probe >= game.history.undo.size()) {
        hint->state = HintState::Unknown;
        set_line(hint, "Too far to search");
        game_note("hint unknown");
        return;
    }
    hint->undo_probe++;
    hint->probe_board = game.history.undo[game.history.undo.size() - hint->undo_probe];
    hint->search.begin(hint->probe_board, HINT_BUDGET);
}

// The shown hint's move, made now: the rest of the solution is kept for the
// board it leads to.
static Command take_move(Hint* hint, const Board& board)
{
    char move = hint->moves[0];
    Board next;
    if (board_next(board, command_of_letter(move), next) == Outcome::Rest) {
        game.hint_board = next;
        game.hint_moves = hint->moves.substr(1);
    }
    hint->state = HintState::Idle;
    set_line(hint, "");
    return command_of_letter(move);
}

Command hint_press(const Board& board)
{
    Hint* hint = the_hint();
    if (!hint) return CMD_NONE;
    // The release that ends a hold has had its moves.
    if (hint->played_while_held) {
        hint->played_while_held = false;
        return CMD_NONE;
    }
    if (hint->state == HintState::Shown && hint->asked == board) return take_move(hint, board);
    if (hint->state == HintState::Searching && hint->asked == board) return CMD_NONE;
    ask(hint, board);
    return CMD_NONE;
}

static void clear(Hint* hint)
{
    hint->state = HintState::Idle;
    set_line(hint, "");
}

void hint_forget()
{
    Hint* hint = the_hint();
    if (!hint) return;
    clear(hint);
    // Another key takes over from a hold until H is let go.
    hint->hold_broken = controls_hint_held();
}

HintState hint_state()
{
    const Hint* hint = the_hint();
    return hint ? hint->state : HintState::Idle;
}

Command hint_move()
{
    const Hint* hint = the_hint();
    return hint && hint->state == HintState::Shown ? command_of_letter(hint->moves[0]) : CMD_NONE;
}

void hint_update(void* object)
{
    Hint* hint = (Hint*)object;
    const HintState state_before = hint->state;
    Command other = controls_level_command();
    if (other != CMD_NONE && other != CMD_HINT) hint_forget();
    const Board* board = referee_board();
    bool resting = board && hearts_rest() && !referee_showing();
    // Another command moved the board: what was shown is for another board.
    if (resting && hint->state != HintState::Idle && hint->state != HintState::Searching &&
        !(*board == hint->asked))
        clear(hint);
    if (hint->state == HintState::Searching && hint->search.step(HINT_SLICE)) searched(hint);

    if (!controls_hint_held()) {
        hint->held_ms = 0;
        hint->hold_broken = false;
        // What it shows stays until a key or a move changes the board.
        if (hint->state == state_before && hint->state != HintState::Searching) frame_due_never();
        return;
    }
    if (hint->hold_broken) return;
    hint->held_ms = (float)((double)hint->held_ms + frame_step_ms());
    if (hint->held_ms < HINT_HOLD_MS || !resting || hint->state == HintState::Searching) return;
    if (hint->state != HintState::Shown || !(*board == hint->asked)) {
        // Held on, the first move follows at once, the next ones two a second.
        if (!hint->played_while_held) hint->held_ms = HINT_HOLD_MS + HINT_PLAY_MS;
        ask(hint, *board);
        hint->played_while_held = true;
        return;
    }
    if (hint->held_ms < HINT_HOLD_MS + HINT_PLAY_MS) return;
    hint->held_ms = HINT_HOLD_MS;
    referee_push(take_move(hint, *board));
}

void hint_draw(void* object)
{
    const Hint* hint = (const Hint*)object;
    banner_draw(hint->line);
    if (hint->state != HintState::Shown) return;
    Board next;
    board_next(hint->asked, command_of_letter(hint->moves[0]), next);
    for (int h = 0; h < 2; h++) {
        Vec3 at = board_to_world(cell_position(next.halves[h]));
        at.z = 0.5f;
        draw_image_clipped(hint->ghosts[h], at, BOARD_CLIP);
    }
}
