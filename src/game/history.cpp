// Undo history of the level being played.
#include "game/history.h"

#include "core/pool.h"
#include "game/board.h"
#include "game/heart.h"
#include "game/tiles.h"

// Keeps a stack of boards at rest for one level, so that undo can put the last one back. While the
// halves rest, the current board is noted as the candidate; a direction key marks a move as
// pending; once both halves have answered, the candidate goes on the stack if the move flag is
// set. That order matters: a move begun with no noted board is never pending and leaves no entry.
// The stack outlives a restart of the same level, while the candidate and the move count do not.
uint16_t level_moves = 0;
bool level_in_play = false;

// Far more than any attempt needs; the oldest entries go first.
static constexpr size_t HISTORY_LIMIT = 10000;

static std::vector<BoardState> entries;
static uint8_t history_level = 0;
static BoardState rest_state;
static bool has_rest = false;
static bool move_pending = false;

// The counters are compared as well as the pieces, so two boards that look alike but were reached
// in different numbers of moves count as different.
static bool same_board(const BoardState& a, const BoardState& b)
{
    if (a.moves != b.moves || a.moved_flag != b.moved_flag || a.move_attempts != b.move_attempts ||
        a.tiles.size() != b.tiles.size())
        return false;
    for (int i = 0; i < 2; i++)
        if (!vec3_equal(a.halves[i], b.halves[i]) || a.directions[i] != b.directions[i]) return false;
    for (size_t i = 0; i < a.tiles.size(); i++) {
        const TileState &s = a.tiles[i], &t = b.tiles[i];
        if (s.number != t.number || s.source_x != t.source_x || s.deadly != t.deadly) return false;
    }
    return true;
}

static void push(const BoardState& state)
{
    // Erasing the front shifts all the later entries down, a cost met only once the stack is full.
    if (entries.size() >= HISTORY_LIMIT) entries.erase(entries.begin());
    entries.push_back(state);
}

void history_level_begin(uint8_t level, bool restart_by_hand)
{
    // Entries stay when the number is the same. After three moves and a restart by key, the noted
    // board with moves 3 is pushed and the count returns to 0; one undo then brings back that
    // board and its 3.
    if (level != history_level) {
        entries.clear();
        history_level = level;
    } else if (restart_by_hand && has_rest && rest_state.moves > 0 &&
               (entries.empty() || !same_board(entries.back(), rest_state))) {
        // A restart in the middle of a glide finds the board before that move
        // already kept.
        push(rest_state);
    }
    level_moves = 0;
    has_rest = false;
    move_pending = false;
    level_in_play = true;
}

void history_reset()
{
    level_in_play = false;
    entries.clear();
    history_level = 0;
    has_rest = false;
    move_pending = false;
    level_moves = 0;
}

size_t history_size() { return entries.size(); }

BoardState board_capture()
{
    // Zeroed first, so with fewer than two halves the unused places hold the same values in each
    // capture and same_board can compare them.
    BoardState state = {};
    PtrList* hearts = entity_list(TAG_HEART);
    for (uint32_t i = 0; i < hearts->count && i < 2; i++) {
        const HeartPiece* piece = (const HeartPiece*)hearts->items[i];
        state.halves[i] = piece->position;
        state.directions[i] = piece->last_direction;
    }
    ptrlist_free(hearts);
    PtrList* tiles = entity_list(TAG_TILE);
    state.tiles.reserve(tiles->count);
    for (uint32_t i = 0; i < tiles->count; i++) {
        const Tile* tile = (const Tile*)tiles->items[i];
        state.tiles.push_back(TileState{tile->number, tile->source.x, tile->deadly});
    }
    ptrlist_free(tiles);
    state.moved_flag = moved_flag;
    state.move_attempts = move_attempts;
    state.moves = level_moves;
    return state;
}

void board_restore(const BoardState& state)
{
    PtrList* hearts = entity_list(TAG_HEART);
    for (uint32_t i = 0; i < hearts->count && i < 2; i++) {
        HeartPiece* piece = (HeartPiece*)hearts->items[i];
        // All three are set together: heart_step adds to target and compares it with start, so a
        // stale target would send the next move to the wrong cell.
        piece->position = piece->start = piece->target = state.halves[i];
        piece->moving = false;
        piece->glide_ms = 0;
        piece->last_direction = state.directions[i];
    }
    ptrlist_free(hearts);
    PtrList* tiles = entity_list(TAG_TILE);
    for (uint32_t i = 0; i < tiles->count && i < state.tiles.size(); i++) {
        Tile* tile = (Tile*)tiles->items[i];
        tile->number = state.tiles[i].number;
        tile->source.x = state.tiles[i].source_x;
        tile->deadly = state.tiles[i].deadly;
    }
    ptrlist_free(tiles);
    moved_flag = state.moved_flag;
    move_attempts = state.move_attempts;
    level_moves = state.moves;
}

void history_note_rest()
{
    if (!level_in_play) return;
    rest_state = board_capture();
    has_rest = true;
}

void history_move_begins() { move_pending = level_in_play && has_rest; }

void history_move_answered()
{
    if (!move_pending) return;
    // Cleared before the flag is tested, so a blocked release cannot be counted by a later call.
    move_pending = false;
    // Both halves have answered the release: a started move or a toggle to
    // come set the flag; two blocked halves changed nothing a key can tell.
    if (!moved_flag) return;
    // Pushed before the count goes up, so the entry holds the count before the move: the first
    // move stores 0 and leaves 1, and undo returns to 0.
    push(rest_state);
    level_moves++;
}

bool history_undo()
{
    if (entries.empty()) return false;
    board_restore(entries.back());
    // The restored board becomes the candidate too; otherwise a restart by key straight after
    // would push the board just undone. It is copied before pop_back destroys the entry.
    rest_state = entries.back();
    has_rest = true;
    entries.pop_back();
    move_pending = false;
    return true;
}
