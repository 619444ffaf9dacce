// Cells, tiles and building a board from a level's records.
#include "rules/board.h"

Cell cell_step(Cell c, uint8_t direction)
{
    switch (direction) {
    case DIR_LEFT: c.x = (int8_t)(c.x - 1); break;
    case DIR_RIGHT: c.x = (int8_t)(c.x + 1); break;
    case DIR_UP: c.y = (int8_t)(c.y + 1); break;
    case DIR_DOWN: c.y = (int8_t)(c.y - 1); break;
    default: break;
    }
    return c;
}

Cell cell_wrap(Cell c)
{
    // At most one coordinate is off the board after one step; x is looked at first.
    if (c.x > BOARD_EDGE || c.x < -BOARD_EDGE)
        c.x = (int8_t)(c.x > 0 ? -BOARD_EDGE : BOARD_EDGE);
    else if (c.y > BOARD_EDGE || c.y < -BOARD_EDGE)
        c.y = (int8_t)(c.y > 0 ? -BOARD_EDGE : BOARD_EDGE);
    return c;
}

bool cell_on_board(Cell c)
{
    return c.x >= -BOARD_EDGE && c.x <= BOARD_EDGE && c.y >= -BOARD_EDGE && c.y <= BOARD_EDGE;
}

int cell_index(Cell c) { return (BOARD_EDGE - c.y) * (int)BOARD_SIZE + (c.x + BOARD_EDGE); }

Board board_from_records(const LevelRecord* records, uint32_t count)
{
    Board board;
    int hearts = 0;
    for (uint32_t i = 0; i < count; i++) {
        const LevelRecord& r = records[i];
        if (r.number == LEVEL_NOTHING) continue;
        Cell cell = {(int8_t)r.x, (int8_t)r.y};
        bool on_board = r.x >= -BOARD_EDGE && r.x <= BOARD_EDGE && r.y >= -BOARD_EDGE && r.y <= BOARD_EDGE;
        if (r.number == LEVEL_HEART) {
            // The first heart record is the right half; a later one the left.
            board.halves[hearts == 0 ? 0 : 1] = cell;
            if (hearts < 255) hearts++;
            continue;
        }
        // No half ever rests off the board, so a tile there does nothing.
        if (!on_board) continue;
        TileKind& at = board.tiles[(size_t)cell_index(cell)];
        if (at != TileKind::Wall) at = tile_kind_of(r.number);
    }
    board.half_count = (uint8_t)hearts;
    return board;
}

Board board_from_level(const LevelData& level) { return board_from_records(level.records, level.count); }

TileKind board_tile(const Board& board, Cell c)
{
    return cell_on_board(c) ? board.tiles[(size_t)cell_index(c)] : TileKind::Floor;
}

bool board_spikes_swapped(const Board& board) { return board.spikes == 1; }

bool board_blocks(const Board& board, Cell c) { return tile_rules(board_tile(board, c)).blocks; }

bool board_deadly(const Board& board, Cell c)
{
    // Any count other than "not yet" and "even" reads as odd, as the toggle writes only 1 and 2.
    uint8_t phase = board.spikes == 0 ? KILLS_UNTOGGLED : board.spikes == 2 ? KILLS_EVEN : KILLS_ODD;
    return (tile_rules(board_tile(board, c)).kills & phase) != 0;
}

uint8_t board_shown_number(const Board& board, Cell c)
{
    const TileKindRules& rules = tile_rules(board_tile(board, c));
    return tile_kind_number(board_spikes_swapped(board) ? rules.toggled : rules.kind);
}
