// The referee: the level's board, its commands in order, and its moves shown
// beat by beat.
#include "game/board/tags.h"
#include "game/board/referee.h"
#include "game/board/repair.h"
#include "game/state.h"

#include "core/engine.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/cues.h"
#include "game/front/attempt.h"
#include "game/front/banner.h"
#include "game/board/board.h"
#include "game/front/card.h"
#include "game/front/controls.h"
#include "game/front/flow.h"
#include "game/board/heart.h"
#include "game/board/hint.h"
#include "game/board/history.h"
#include "game/board/level.h"
#include "game/board/tiles.h"
#include "game/front/editor.h"
#include "game/front/menu.h"
#include "game/front/progress.h"
#include "game/front/replay.h"
#include "graphics/screen.h"
#include "scene/curtain.h"

#include <cstdlib>
#include <new>


// The sound of each of the rules' cues, by Cue.
static const SoundCue STEP_SOUNDS[] = {SoundCue::Wall, SoundCue::Slide, SoundCue::Win, SoundCue::Died};
static_assert(sizeof STEP_SOUNDS / sizeof STEP_SOUNDS[0] == (size_t)Cue::Died + 1, "a sound for every cue of a step");

static Referee* the_referee() { return (Referee*)entity_find(TAG_REFEREE); }

static bool board_rests(const Referee* referee)
{
    return entity_find(TAG_HEART) && hearts_still() && !(referee && referee->death_declared);
}

// Tells the tiles what they show when it has changed since they were last told:
// the spikes as shown now, and whether the halves rest. Called at the end of
// everything that may change either: a level start, a board put in place (undo,
// redo, a resumed attempt, a replay skipped), a move begun or shown on, a death,
// a win, and the halves coming to rest.
static bool tell_tiles(Referee* referee)
{
    bool swapped = referee->shown_spikes == 1, rest = board_rests(referee);
    if (referee->tiles_told && swapped == referee->tiles_swapped && rest == referee->tiles_rest) return false;
    referee->tiles_told = true;
    referee->tiles_swapped = swapped;
    referee->tiles_rest = rest;
    tiles_show(swapped, rest);
    return true;
}

static void referee_free(void* object)
{
    Referee* referee = (Referee*)object;
    entity_remove(referee);
    delete referee;
}

void referee_add(const Board& board)
{
    Referee* referee = new Referee{};
    referee->start = board;
    referee->board = board;
    referee->next_beat = 0;
    referee->shown_spikes = board.spikes;
    entity_add(referee, TAG_REFEREE, referee_update, nullptr, referee_free);
    history_note_rest(board);
    game.moves = board.moves;
    tell_tiles(referee);
}

// The two halves in pool order, the right half first; false unless both are there.
static bool halves(HeartPiece* pieces[2])
{
    PtrList* hearts = entity_list(TAG_HEART);
    bool two = hearts->count == 2;
    if (two) {
        pieces[0] = (HeartPiece*)hearts->items[0];
        pieces[1] = (HeartPiece*)hearts->items[1];
    }
    ptrlist_free(hearts);
    return two;
}

const Board* referee_board()
{
    const Referee* referee = the_referee();
    return referee ? &referee->board : nullptr;
}

bool referee_showing()
{
    const Referee* referee = the_referee();
    return referee && referee->next_beat < referee->step.beats.size();
}

bool referee_spikes_swapped()
{
    const Referee* referee = the_referee();
    return referee && referee->shown_spikes == 1;
}

bool hearts_rest() { return board_rests(the_referee()); }

void referee_show_board(const Board& board)
{
    Referee* referee = the_referee();
    if (!referee) return;
    referee->board = board;
    referee->step = StepResult{};
    referee->next_beat = 0;
    referee->shown_spikes = board.spikes;
    HeartPiece* pieces[2];
    if (halves(pieces))
        for (int h = 0; h < 2; h++) heart_place(pieces[h], cell_position(board.halves[h]));
    game.moves = board.moves;
    tell_tiles(referee);
}

static void queue_push(Referee* referee, Command command)
{
    if (referee->queued < COMMAND_QUEUE_LIMIT) referee->queue[referee->queued++] = command;
}

static void queue_push_front(Referee* referee, Command command)
{
    if (referee->queued == COMMAND_QUEUE_LIMIT) referee->queued--;
    for (uint8_t i = referee->queued; i > 0; i--) referee->queue[i] = referee->queue[i - 1];
    referee->queue[0] = command;
    referee->queued++;
}

void referee_push(Command command)
{
    Referee* referee = the_referee();
    if (referee && !referee->death_declared) queue_push(referee, command);
}

static Command queue_take(Referee* referee)
{
    if (referee->queued == 0) return CMD_NONE;
    Command first = referee->queue[0];
    for (uint8_t i = 1; i < referee->queued; i++) referee->queue[i - 1] = referee->queue[i];
    referee->queued--;
    return first;
}

static void win(const Referee* referee, HeartPiece* pieces[2])
{
    if (game.level_in_play && !level_is_own()) {
        progress_level_won(game.level, referee->step.board.moves);
        replay_note_win(game.level, referee->start, game.history.log);
    }
    attempt_forget();
    // Added before the halves go, so it takes a slot after this one and is
    // drawn in this very frame: no frame shows neither.
    uint16_t moves = referee->step.board.moves;
    repair_add(game.assets.heart_repair, cell_position(referee->step.where),
               win_line(moves, replay_playing() ? 0 : level_is_own() ? level_own_par() : par_read(game.level)));
    heart_free(pieces[0]);
    heart_free(pieces[1]);
    if (!level_is_own()) game.level++;
}

// Shows one beat: the spikes, the glides that start, the cues, and at the
// last beat the note of the outcome.
static void show_beat(Referee* referee, HeartPiece* pieces[2], const StepBeat& beat, bool last)
{
    if (beat.toggle) referee->shown_spikes = referee->shown_spikes == 1 ? 2 : 1;
    for (int h = 0; h < 2; h++)
        if (beat.glides[h]) heart_glide_to(pieces[h], cell_position(beat.to[h]));
    bool won = last && referee->step.outcome == Outcome::Won;
    bool died = last && referee->step.outcome == Outcome::Died;
    if (won) game_note("win");
    if (died) game_note("death");
    for (uint8_t i = 0; i < beat.cue_count; i++) cue_play(STEP_SOUNDS[(int)beat.cues[i]]);
    if (died && beat.cue_count == 0) cue_play(SoundCue::Died);  // a move that never settled
    referee->last_beat_pass = referee->passes;
}

// The beat due in this update, if any: the first moment of a glide comes on
// the update after it starts, the cells reached when the halves have reached
// them, and every other beat on the update after the one before.
static bool beat_due(const Referee* referee, HeartPiece* pieces[2], const StepBeat& beat)
{
    if (beat.beat != Beat::Reach) return referee->passes > referee->last_beat_pass;
    for (int h = 0; h < 2; h++)
        if (pieces[h]->moving && !heart_reached(pieces[h])) return false;
    return true;
}

// Shows the beats due now. True when the move has been shown whole and the
// board rests (not after a win or a death).
static bool show_due_beats(Referee* referee, HeartPiece* pieces[2])
{
    const std::vector<StepBeat>& beats = referee->step.beats;
    while (referee->next_beat < beats.size()) {
        const StepBeat& beat = beats[referee->next_beat];
        if (!beat_due(referee, pieces, beat)) return false;
        bool last = referee->next_beat + 1 == beats.size();
        show_beat(referee, pieces, beat, last);
        referee->next_beat++;
        if (last) break;
        // Reach may follow the glide's first moment in the same update on a
        // slow machine; nothing else follows within one update.
        if (beats[referee->next_beat].beat != Beat::Reach) return false;
    }
    Outcome outcome = referee->step.outcome;
    if (outcome == Outcome::Won) {
        win(referee, pieces);
        return false;
    }
    if (outcome == Outcome::Died) {
        referee->death_declared = true;
        referee->queued = 0;
        referee->dead_half = referee->step.dead_half < 2 ? referee->step.dead_half : 0;
        heart_crack(pieces[referee->dead_half]);
        return false;
    }
    referee->board = referee->step.board;
    referee->step = StepResult{};
    referee->next_beat = 0;
    history_note_rest(referee->board);
    return true;
}

// The same, and the tiles told what those beats changed.
static bool show_move(Referee* referee, HeartPiece* pieces[2])
{
    bool settled = show_due_beats(referee, pieces);
    tell_tiles(referee);
    return settled;
}

static void play_move(Referee* referee, HeartPiece* pieces[2], Command move)
{
    referee->step = board_step(referee->board, move);
    referee->next_beat = 0;
    if (referee->step.beats.empty()) return;  // a board the rules do not play
    history_moved(referee->board, move, referee->step.counted);
    // The move is made as the key goes: the restart key in the middle of its
    // glide keeps the board it leads to, as replaying the attempt does.
    if (referee->step.outcome == Outcome::Rest) history_note_rest(referee->step.board);
    game.moves = referee->step.board.moves;
    attempt_save();
    const StepBeat& first = referee->step.beats[0];
    bool last = referee->step.beats.size() == 1;
    show_beat(referee, pieces, first, last);
    referee->next_beat = 1;
    if (last) show_move(referee, pieces);
    tell_tiles(referee);
}

// The next command at rest. False when the level has been left.
static bool play_command(Referee* referee, HeartPiece* pieces[2], Command command)
{
    if (command == CMD_HINT) {
        Command move = hint_press(referee->board);
        if (move != CMD_NONE) play_move(referee, pieces, move);
        return true;
    }
    switch (command) {
    case CMD_CONFIRM:
        // Not while the curtain opens on the level. The Enter that started it,
        // from the menu or the intro, is still released in the referee's first
        // pass: not the player's word for this level. One pressed after that
        // waits, first in line, until the curtain has opened.
        if (entity_find(TAG_CURTAIN)) {
            if (referee->passes > 1) queue_push_front(referee, command);
            return true;
        }
        // The menu empties the pool, this referee with it: nothing of it is
        // touched after.
        level_leave_for_menu();
        return false;
    case CMD_UNDO:
    case CMD_REDO: {
        Board back;
        bool undo = command == CMD_UNDO;
        bool done = undo ? history_undo(referee->board, back) : history_redo(referee->board, back);
        attempt_save();
        if (done) {
            referee_show_board(back);
            game_note(undo ? "undo" : "redo");
            cue_play(SoundCue::Undo);
        }
        return true;
    }
    default:
        if (command_is_move(command)) play_move(referee, pieces, command);
        return true;
    }
}

void referee_update(void* object)
{
    Referee* referee = (Referee*)object;
    referee->passes++;
    replay_copy_if_asked();
    Command command = controls_level_command();
    HeartPiece* pieces[2];
    if (!halves(pieces)) return;
    if (referee->death_declared) {
        // The broken half is seen whole first; a key asks for the curtain now.
        if (!referee->death_curtain && (command != CMD_NONE || heart_crack_done(pieces[referee->dead_half]))) {
            referee->death_curtain = true;
            curtain_add(level_start, false);
        }
        return;
    }
    if (replay_playing()) {
        // The replay plays, not the player; Enter skips on to its last move.
        bool at_rest = referee->next_beat >= referee->step.beats.size() && hearts_still();
        Board skip_to;
        bool skipped = false;
        command = replay_next(at_rest, referee->board, skip_to, skipped);
        if (skipped) referee_show_board(skip_to);
    }
    if (command != CMD_NONE) queue_push(referee, command);
    bool settled_now = false;
    if (referee->next_beat < referee->step.beats.size()) {
        if (!show_move(referee, pieces)) return;
        settled_now = true;
    }
    // A move that has just come to rest takes the next command on the next
    // update, as the halves are seen at rest first.
    if (settled_now || !hearts_still()) return;
    bool told = tell_tiles(referee);  // the halves may have come to rest in this pass
    Command next = queue_take(referee);
    if (next != CMD_NONE) play_command(referee, pieces, next);
    // At rest with nothing queued, only a key (or a replay's next move) moves it on.
    else if (!told && !replay_playing()) frame_due_never();
}

std::string win_line(uint16_t moves, uint16_t par)
{
    std::string line = std::to_string(moves) + (moves == 1 ? " move" : " moves");
    if (par == 0) return line;
    line += ", par " + std::to_string(par);
    return moves <= par ? "Par! " + line : line;
}
