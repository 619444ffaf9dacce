// The rules of a move, beat by beat.
#include "rules/step.h"

#include <algorithm>

char command_letter(Command c)
{
    switch (c) {
    case CMD_LEFT: return 'L';
    case CMD_RIGHT: return 'R';
    case CMD_UP: return 'U';
    case CMD_DOWN: return 'D';
    case CMD_UNDO: return 'Z';
    case CMD_REDO: return 'Y';
    case CMD_RESTART: return 'X';
    default: return 0;
    }
}

Command command_of_letter(char letter)
{
    switch (letter) {
    case 'L': return CMD_LEFT;
    case 'R': return CMD_RIGHT;
    case 'U': return CMD_UP;
    case 'D': return CMD_DOWN;
    case 'Z': return CMD_UNDO;
    case 'Y': return CMD_REDO;
    case 'X': return CMD_RESTART;
    default: return CMD_NONE;
    }
}

namespace {

// A move under way. Record says whether the beats are written down.
template <bool Record>
struct Move {
    Board board;
    Cell pos[2];
    Cell target[2];     // unwrapped, while gliding
    bool moving[2] = {false, false};
    uint8_t dir[2] = {DIR_NONE, DIR_NONE};
    StepResult* result;
    StepBeat beat;

    void cue(Cue c)
    {
        if constexpr (Record)
            if (beat.cue_count < 4) beat.cues[beat.cue_count++] = c;
    }

    // One half tries a direction: a wall on the cell it would come to (after
    // the wrap) holds it, and then it has no last direction.
    bool attempt(int h, uint8_t direction)
    {
        Cell next = cell_step(pos[h], direction);
        bool started = !board_blocks(board, cell_wrap(next));
        if (started) {
            moving[h] = true;
            target[h] = next;
            dir[h] = direction;
            board.moved_flag = 1;
            if constexpr (Record) {
                beat.glides[h] = true;
                beat.to[h] = next;
            }
        } else {
            dir[h] = DIR_NONE;
            cue(Cue::Wall);
        }
        board.move_attempts = (uint8_t)(board.move_attempts + 1);
        return started;
    }

    bool any_moving() const { return moving[0] || moving[1]; }

    void begin(Beat kind)
    {
        beat = StepBeat{};
        beat.beat = kind;
        beat.from[0] = pos[0];
        beat.from[1] = pos[1];
    }

    void finish()
    {
        if constexpr (Record) result->beats.push_back(beat);
    }

    // Both halves at rest: the cells under them, in reading order. A deadly one
    // kills its half; a slide pushes its half on. True when anything changed.
    bool judge(Outcome& outcome)
    {
        int order[2] = {0, 1};
        if (cell_index(pos[1]) < cell_index(pos[0])) std::swap(order[0], order[1]);
        for (int h : order) {
            if (!board_deadly(board, pos[h])) continue;
            outcome = Outcome::Died;
            result_death(h);
            return true;
        }
        bool changed = false;
        for (int h : order) {
            const TileKindRules& tile = tile_rules(board_tile(board, pos[h]));
            bool slides_x = tile.slides_x, slides_y = tile.slides_y;
            if (!slides_x && !slides_y) continue;
            uint8_t d = dir[h];
            bool along_x = d == DIR_LEFT || d == DIR_RIGHT;
            bool along_y = d == DIR_UP || d == DIR_DOWN;
            // A half whose last move was blocked has no direction: no push.
            if ((!along_x || !slides_x) && (!along_y || !slides_y)) continue;
            changed = true;
            if (attempt(h, d)) cue(Cue::Slide);
        }
        return changed;
    }

    void result_death(int h)
    {
        if (!result) return;
        result->dead_half = (uint8_t)h;
        result->where = pos[h];
        result->death_tile = board_shown_number(board, pos[h]);
        cue(Cue::Died);
    }

    // The one look of a beat. cells are where the halves are seen at it. Returns
    // true when the beat changed anything or left glides to follow.
    bool look(const Cell cells[2], Outcome& outcome)
    {
        if (cells[0] == cells[1]) {
            outcome = Outcome::Won;
            if (result) result->where = cells[0];
            cue(Cue::Win);
            return true;
        }
        if (board.moved_flag && board.move_attempts >= 2) {
            board.moved_flag = 0;
            board.move_attempts = 0;
            board.spikes = board.spikes == 1 ? 2 : 1;
            beat.toggle = true;
            return true;
        }
        if (any_moving()) return true;
        return judge(outcome);
    }

    Outcome run(Command command)
    {
        pos[0] = board.halves[0];
        pos[1] = board.halves[1];
        Outcome outcome = Outcome::Rest;
        begin(Beat::Start);
        uint8_t direction = (uint8_t)command;
        attempt(0, direction);
        attempt(1, direction);
        bool counted = board.moved_flag != 0;
        if (counted) board.moves = (uint16_t)(board.moves + 1);
        if (result) result->counted = counted;
        bool changed = look(pos, outcome);
        finish();
        for (int beats = 1; outcome == Outcome::Rest && changed; beats++) {
            if (beats >= STEP_BEAT_LIMIT) {
                outcome = Outcome::Died;
                break;
            }
            if (any_moving()) {
                // The glides just started: their first moment, where only the
                // toggle can happen; then the cells reached, then the rest.
                begin(Beat::Glide);
                Cell between[2] = {pos[0], pos[1]};
                if (moving[0] != moving[1]) between[moving[0] ? 0 : 1] = Cell{127, 127};
                look(between, outcome);
                finish();
                if (outcome != Outcome::Rest) break;
                begin(Beat::Reach);
                Cell reached[2] = {moving[0] ? target[0] : pos[0], moving[1] ? target[1] : pos[1]};
                look(reached, outcome);
                finish();
                if (outcome != Outcome::Rest) {
                    for (int h = 0; h < 2; h++) if (moving[h]) pos[h] = target[h];
                    break;
                }
                for (int h = 0; h < 2; h++) {
                    if (!moving[h]) continue;
                    pos[h] = cell_wrap(target[h]);
                    moving[h] = false;
                }
                begin(Beat::End);
                changed = look(pos, outcome);
                finish();
            } else {
                begin(Beat::Pause);
                changed = look(pos, outcome);
                finish();
            }
        }
        board.halves[0] = pos[0];
        board.halves[1] = pos[1];
        return outcome;
    }
};

}  // namespace

StepResult board_step(const Board& board, Command command)
{
    StepResult result;
    result.board = board;
    if (!command_is_move(command) || board.half_count != 2) return result;
    Move<true> move{};
    move.board = board;
    move.result = &result;
    result.outcome = move.run(command);
    result.board = move.board;
    return result;
}

Outcome board_next(const Board& board, Command command, Board& next)
{
    next = board;
    if (!command_is_move(command) || board.half_count != 2) return Outcome::Rest;
    Move<false> move{};
    move.board = board;
    move.result = nullptr;
    Outcome outcome = move.run(command);
    next = move.board;
    return outcome;
}
