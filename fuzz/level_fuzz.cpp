// Fuzzes the levels that come from outside and the board built from each: the
// bytes as a level file's records, as a level text (the form of the player's
// own levels, with a name) no larger than the game reads from the player's
// folder, and sealed as a level code's bytes. Each level its tiles and heart
// pieces placed, its board moved by the rules in every direction, and the
// scene updated and drawn without reading or writing outside a buffer.
#include "core/pool.h"
#include "game/assets.h"
#include "game/board/level.h"
#include "game/board/referee.h"
#include "game/front/own_levels.h"
#include "game/state.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"
#include "rules/code.h"
#include "rules/level_text.h"
#include "rules/step.h"

#include <cstdlib>
#include <string>
#include <vector>

static constexpr uint16_t LEVEL_FUZZ_RECORDS = 11 * 11 + 8;

// The scene of a level in board coordinates, played and shown.
static void show_level(LevelData* level)
{
    // The board is built from no more records than it has cells and a few
    // over. Every record more only repeats the same paths, at a cost that
    // grows with the square of the count (each heart's move looks through
    // every tile), and slows the fuzzer down.
    if (level->count > LEVEL_FUZZ_RECORDS) level->count = LEVEL_FUZZ_RECORDS;

    // A tileset with a partial column and sheets narrower than a heart cell,
    // made once: they are only drawn from.
    static Canvas* tileset = canvas_new(size_make(25, 20));
    static Canvas* heart = canvas_new(size_make(7, 10));
    game.assets = GameAssets{};
    game.assets.tileset = tileset;
    game.assets.heart_left = heart;
    game.assets.heart_right = heart;
    // A view smaller than the board: pieces are drawn across its edges as well
    // as inside it, and clearing it each frame costs little, so the fuzzer
    // keeps its speed.
    renderer.view_half = Vec2{20.0f, 12.0f};
    // One pool for the whole run, as the game keeps one for its lifetime;
    // each level's pieces are destroyed at its end, as freeing the pool
    // would. A fresh pool each level only costs the clearing of its slots.
    static EntityPool* pool = pool_new();
    engine.pool = pool;
    screen_add();
    level_place(level);
    Board board = board_from_level(*level);
    referee_add(board);

    for (uint8_t direction = DIR_LEFT; direction <= DIR_DOWN; direction++) {
        // The rules on the board the bytes make, then what the game shows of
        // that move: three updates into it, a picture in the last one.
        // Drawing more often only repeats the same plots (every tile is
        // plotted whole, inside the view or not) and slows the fuzzer down.
        StepResult step = board_step(board, (Command)direction);
        if (step.outcome == Outcome::Rest) board = step.board;
        referee_show_board(board);
        for (int frame = 0; frame < 3; frame++)
            pool_update(engine.pool);
        if (direction == DIR_DOWN) pool_draw(engine.pool);
    }

    pool_destroy_all(engine.pool);
    engine.pool = nullptr;
    game.assets = GameAssets{};
}

// A level text's scene, as the game builds one of the player's own.
static void show_level_text(const LevelText& text)
{
    std::vector<LevelRecord> records = level_text_records(text);
    if (records.size() > BOARD_CELLS + 2) abort(); // a cell holds one thing, and the halves two more
    LevelData level = {BOARD_SIZE, BOARD_SIZE, (uint16_t)records.size(), records.data()};
    level_to_board(&level);
    show_level(&level);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LevelData* level = level_parse(data, size);
    if (level->count > size / LEVEL_RECORD_BYTES || level->width != 11 || level->height != 11) abort();
    show_level(level);
    level_free(level);

    LevelText text;
    std::string why;
    if (size <= OWN_LEVEL_MAX_BYTES && level_text_parse(std::string((const char*)data, size), text, why)) {
        if (text.grid.size() != BOARD_SIZE || text.name.size() > LEVEL_NAME_MAX) abort();
        show_level_text(text);
        // Written in the form a kept level takes, it reads back the same.
        LevelText again;
        if (!level_text_parse(level_text_write(text), again, why) || again.name != text.name) abort();
    }

    // Bytes whose sealed code (their kind byte, them, two of checksum) is
    // longer than any level code are refused by its length before it is read
    // (the code target fuzzes that refusal): sealing them here would only
    // cost the encoding.
    LevelText coded;
    if (code_chars(size + 3) <= LEVEL_CODE_MAX_CHARS &&
        level_code_parse(code_sealed(CODE_KIND_LEVEL, data, size), coded, why))
        show_level_text(coded);
    return 0;
}
