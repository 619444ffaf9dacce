// The level simulator over the engine's rules.
#include "level_sim.h"

#include "core/clock.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/virtual_clock.h"
#include "game/heart.h"
#include "game/referee.h"
#include "game/tiles.h"

#include <queue>
#include <random>
#include <unordered_map>

namespace {

// A move settles long before this; a board that keeps a half sliding for ever
// (a loop of slide tiles) counts as lost.
constexpr int MAX_PASSES_PER_MOVE = 4000;

// Set by sim_move for the length of one move, because the sound callback receives only a path.
// While it is null, cues are dropped.
std::vector<std::string>* cue_log = nullptr;
void record_cue(const char* path)
{
    if (cue_log) cue_log->push_back(path);
}

uint8_t key_of(char move)
{
    switch (move) {
    case 'L': return KEY_LEFT;
    case 'R': return KEY_RIGHT;
    case 'U': return KEY_UP;
    default: return KEY_DOWN;
    }
}

// Gives the halves in entity list order, null for one that is absent. Only the list is freed here;
// callers go on using the pieces.
void pieces(HeartPiece*& a, HeartPiece*& b)
{
    PtrList* hearts = entity_list(TAG_HEART);
    a = hearts->count > 0 ? (HeartPiece*)hearts->items[0] : nullptr;
    b = hearts->count > 1 ? (HeartPiece*)hearts->items[1] : nullptr;
    ptrlist_free(hearts);
}

void place(HeartPiece* piece, int8_t x, int8_t y, uint8_t dir)
{
    // All three points get the same cell, so the half begins the move with no distance left to
    // travel.
    piece->position = piece->start = piece->target = Vec3{(float)x, (float)y, 0.0f};
    piece->last_direction = dir;
}

// Builds the board for a state into a fresh pool, as a level start would.
void stage(const LevelSim& sim, const SimState& state)
{
    entity_pool = pool_new();
    // The records were turned into board coordinates once, in sim_init, so level_to_board is not
    // called again here.
    LevelData level = {BOARD_SIZE, BOARD_SIZE, (uint16_t)sim.records.size(), (LevelRecord*)sim.records.data()};
    level_place(&level);
    int toggles = state.toggles;
    PtrList* tiles = entity_list(TAG_TILE);
    // Replays the toggles on every tile: a state with 2 flips each tile twice, which is kept apart
    // from never having flipped it.
    for (int t = 0; t < toggles; t++)
        for (uint32_t i = 0; i < tiles->count; i++) tile_toggle((Tile*)tiles->items[i]);
    ptrlist_free(tiles);
    HeartPiece *a, *b;
    pieces(a, b);
    place(a, state.ax, state.ay, state.a_dir);
    place(b, state.bx, state.by, state.b_dir);
    // These counters live outside the pool, so a fresh pool does not reset them. Without this the
    // last simulated move would leak into this one.
    moved_flag = state.moved_flag;
    move_attempts = state.move_attempts;
    referee_add();
}

void unstage()
{
    pool_free(entity_pool);
    entity_pool = nullptr;
}

// Runs 0, 1, 2, 1, 2 and so on. Folding the count this way keeps the number of distinct states
// finite for the search.
uint8_t next_toggles(uint8_t toggles) { return toggles == 1 ? 2 : 1; }

}  // namespace

bool sim_init(LevelSim& sim, const std::vector<LevelRecord>& file_records)
{
    sim.records = file_records;
    LevelData level = {BOARD_SIZE, BOARD_SIZE, (uint16_t)sim.records.size(), sim.records.data()};
    level_to_board(&level);
    int hearts = 0;
    for (const LevelRecord& r : sim.records) {
        if (r.number != LEVEL_HEART) continue;
        int8_t x = (int8_t)r.x, y = (int8_t)r.y;
        if (hearts == 0) {
            sim.start.ax = x;
            sim.start.ay = y;
        } else {
            sim.start.bx = x;
            sim.start.by = y;
        }
        hearts++;
    }
    // A third heart would have overwritten the second one's cell in start, but the count of 3 then
    // rejects the level.
    return hearts == 2;
}

// The number of the deadly tile under a resting half, or 0.
static uint8_t deadly_under_a_half()
{
    HeartPiece *a, *b;
    pieces(a, b);
    uint8_t number = 0;
    PtrList* tiles = entity_list(TAG_TILE);
    for (uint32_t i = 0; i < tiles->count && !number; i++) {
        const Tile* tile = (const Tile*)tiles->items[i];
        Vec2 cell = {tile->position.x, tile->position.y};
        bool under = vec2_equal(cell, Vec2{a->position.x, a->position.y}) ||
                     vec2_equal(cell, Vec2{b->position.x, b->position.y});
        if (under && tile->deadly) number = tile->number;
    }
    ptrlist_free(tiles);
    return number;
}

// Positions, directions and counters are written back only when the board comes to rest, but
// toggles advances during the passes even if the move then wins or kills. After either of those,
// state is no position to play on from.
SimOutcome sim_move(const LevelSim& sim, SimState& state, char move, std::vector<std::string>* cues,
                    uint8_t* death_tile)
{
    virtual_clock_install();
    PlatformServices services = platform();
    services.sound_play = record_cue;
    platform_install(services);
    cue_log = cues;
    frame_ms = frame_ms_for_rate(60);
    frame_scale = frame_ms / BASE_FRAME_MS;

    stage(sim, state);
    // Clears keys left from the previous move first; the release has to come after the reset to
    // survive it.
    input_reset();
    input_key_up(key_of(move));

    // The board is at rest after a pass in which both halves ended still and
    // the referee judged the tiles under them rather than toggling the spikes.
    SimOutcome outcome = SimOutcome::Died;
    // Running out of passes leaves outcome at Died. At 60 passes a second, 4000 is about 67
    // seconds of play.
    for (int pass = 0; pass < MAX_PASSES_PER_MOVE; pass++) {
        HeartPiece *a, *b;
        pieces(a, b);
        // Taken before the update, since a half that starts moving is recognised by comparing with
        // these.
        bool a_moving = a->moving, b_moving = b->moving;
        uint8_t flag_before = moved_flag;
        pool_update(entity_pool);
        input_end_update();
        // Tested before a and b are read again, because a half that has left the pool must not be
        // touched.
        if (entity_count(TAG_HEART) < 2) {
            outcome = SimOutcome::Won;
            break;
        }
        if (entity_count(TAG_TRANSITION) > 0) {
            outcome = SimOutcome::Died;
            // Has to run while the board is still staged, as it looks at the tiles in the pool.
            if (death_tile) *death_tile = deadly_under_a_half();
            break;
        }
        bool started = (!a_moving && a->moving) || (!b_moving && b->moving);
        // A toggle shows as the flag being 0 after the pass when it was set before, or when a half
        // started in this very pass. The second case catches a flag raised and cleared within one
        // update, which looks like 0 before and 0 after.
        bool toggled = moved_flag == 0 && (flag_before || started);
        if (toggled) state.toggles = next_toggles(state.toggles);
        if (!toggled && !a->moving && !b->moving) {
            outcome = SimOutcome::Resting;
            break;
        }
    }
    if (outcome == SimOutcome::Resting) {
        HeartPiece *a, *b;
        pieces(a, b);
        state.ax = (int8_t)a->position.x;
        state.ay = (int8_t)a->position.y;
        state.bx = (int8_t)b->position.x;
        state.by = (int8_t)b->position.y;
        state.a_dir = a->last_direction;
        state.b_dir = b->last_direction;
        state.moved_flag = moved_flag;
        state.move_attempts = move_attempts;
    }
    // Comes after the state is copied out, because a and b belong to this pool.
    unstage();
    cue_log = nullptr;
    platform_install(platform_defaults());
    return outcome;
}

SimOutcome sim_play(const LevelSim& sim, const std::string& moves, size_t* played)
{
    SimState state = sim.start;
    SimOutcome outcome = SimOutcome::Resting;
    size_t i = 0;
    while (i < moves.size() && outcome == SimOutcome::Resting) outcome = sim_move(sim, state, moves[i++], nullptr);
    // Counts the deciding move as well: a win on the second of five moves gives 2.
    if (played) *played = i;
    return outcome;
}

char sim_one_key_win(const LevelSim& sim, size_t presses)
{
    for (char move : SIM_MOVES)
        if (sim_play(sim, std::string(presses, move)) == SimOutcome::Won) return move;
    return 0;
}

int sim_mash_wins(const LevelSim& sim, size_t length, int runs, uint32_t seed)
{
    std::mt19937 random(seed);
    int wins = 0;
    for (int run = 0; run < runs; run++) {
        std::string moves;
        // The whole sequence is drawn before it is played, so a run that ends early does not shift
        // the random moves of later runs.
        for (size_t i = 0; i < length; i++) moves += SIM_MOVES[random() % 4];
        wins += sim_play(sim, moves) == SimOutcome::Won;
    }
    return wins;
}

namespace {

struct StateHash {
    size_t operator()(const SimState& s) const
    {
        uint64_t h = 0;
        // Covers the same nine fields as the equality, so equal states hash alike. Adding 128
        // keeps negative coordinates from wrapping: -1 becomes 127.
        for (int v : {(int)s.ax, (int)s.ay, (int)s.bx, (int)s.by, (int)s.a_dir, (int)s.b_dir, (int)s.toggles,
                      (int)s.moved_flag, (int)s.move_attempts})
            h = h * 1000003u + (uint64_t)(v + 128);
        return (size_t)h;
    }
};

// Two resting states that no key can tell apart share one search node: the last
// directions are overwritten by the next release, and any count of attempts from
// two on lets the next started move toggle the spikes.
SimState search_key(SimState s)
{
    s.a_dir = s.b_dir = 0;
    if (s.move_attempts > 2) s.move_attempts = 2;
    return s;
}

}  // namespace

SolveResult sim_solve(const LevelSim& sim, uint64_t max_states)
{
    std::unordered_map<SimState, std::pair<SimState, char>, StateHash> came_from;
    std::queue<SimState> frontier;
    std::unordered_map<SimState, SimState, StateHash> exact;  // search node -> the state reached
    // The start is its own parent.
    came_from[search_key(sim.start)] = {search_key(sim.start), 0};
    exact[search_key(sim.start)] = sim.start;
    frontier.push(search_key(sim.start));
    // The limit is tested between nodes, so one expansion can overshoot it by up to four states.
    // An unsolved result with states at or below max_states means the frontier ran dry, which
    // proves there is no solution; a larger count leaves the question open.
    while (!frontier.empty() && came_from.size() <= max_states) {
        SimState here = frontier.front();
        frontier.pop();
        for (char move : SIM_MOVES) {
            // Each key starts from its own copy of the full state, since sim_move changes it and
            // the search node has lost the directions.
            SimState next = exact.at(here);
            SimOutcome outcome = sim_move(sim, next, move);
            if (outcome == SimOutcome::Died) continue;
            if (outcome == SimOutcome::Won) {
                std::string moves(1, move);
                // Walks the parents back to the start, putting each step in front: a win by U,
                // reached through R and before that L, grows from U to RU to LRU.
                for (SimState s = here; !(s == search_key(sim.start));) {
                    auto& [parent, step] = came_from.at(s);
                    moves.insert(moves.begin(), step);
                    s = parent;
                }
                return {true, moves, came_from.size()};
            }
            SimState key = search_key(next);
            // The first arrival is kept. The queue yields nodes in order of depth, so a later path
            // to the same node is never shorter.
            if (came_from.count(key)) continue;
            came_from[key] = {here, move};
            exact[key] = next;
            frontier.push(key);
        }
    }
    return {false, "", came_from.size()};
}
