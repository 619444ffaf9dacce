// The tile tables' lookups, and the checks that keep the tables whole.
#include "rules/tile_table.h"

namespace {

// Runs at compile time. tile_rules uses a kind as an index into TILE_KINDS, so a row out of place
// would give one kind another's rules.
constexpr bool kinds_in_order()
{
    for (size_t i = 0; i < TILE_KIND_COUNT; i++)
        if ((size_t)TILE_KINDS[i].kind != i) return false;
    return true;
}
// The count is compared as well because the loop sees only rows that exist: a kind added to the
// enum without a row would pass it.
static_assert(kinds_in_order() && TILE_KIND_COUNT == (size_t)TileKind::Count,
              "TILE_KINDS lists every kind once, in the order of TileKind");

constexpr bool numbers_sound()
{
    for (size_t i = 0; i < TILE_NUMBER_COUNT; i++) {
        const TileNumber& row = TILE_NUMBERS[i];
        // 0 and 1 are the level file's own; the level text keeps '.', 'R' and
        // 'L' for the floor and the halves, and a grid character is printable.
        if (row.number < 2 || row.kind == TileKind::Floor || (size_t)row.kind >= TILE_KIND_COUNT) return false;
        if (row.legend <= ' ' || row.legend > '~' || row.legend == '.' || row.legend == 'R' || row.legend == 'L')
            return false;
        // Looking back at earlier rows is enough to compare each pair once.
        for (size_t j = 0; j < i; j++)
            if (TILE_NUMBERS[j].number == row.number || TILE_NUMBERS[j].legend == row.legend) return false;
    }
    return true;
}
static_assert(numbers_sound(), "TILE_NUMBERS: numbers from 2, each number and legend character once");

constexpr bool kinds_have_numbers()
{
    // The board shows every kind but the floor by a number, and a toggle's
    // partner toggles back.
    for (size_t k = 1; k < TILE_KIND_COUNT; k++) {
        bool found = false;
        for (size_t i = 0; i < TILE_NUMBER_COUNT; i++) found = found || (size_t)TILE_NUMBERS[i].kind == k;
        if (!found) return false;
        // Following toggled twice must lead home: ToggleLow to ToggleHigh to ToggleLow, or Wall to
        // itself.
        if (TILE_KINDS[(size_t)TILE_KINDS[k].toggled].toggled != TILE_KINDS[k].kind) return false;
    }
    // Unlisted numbers and out-of-range kinds fall back to Wall, so that row has to block.
    return TILE_KINDS[(size_t)TileKind::Wall].blocks;
}
static_assert(kinds_have_numbers(), "every kind but the floor has a number, toggles pair up, walls block");

}  // namespace

const TileKindRules& tile_rules(TileKind kind)
{
    size_t at = (size_t)kind;
    // A value past the table, such as Count, reads the wall's row instead of memory beyond the
    // array.
    return TILE_KINDS[at < TILE_KIND_COUNT ? at : (size_t)TileKind::Wall];
}

// Compares all 16 bits, so 273 finds no row although its low byte is 17. The pointer is into the
// constant table and stays valid.
const TileNumber* tile_number_row(uint16_t number)
{
    for (const TileNumber& row : TILE_NUMBERS)
        if (row.number == number) return &row;
    return nullptr;
}

TileKind tile_kind_of(uint16_t number)
{
    // The cast drops the high byte: 273 becomes 17, fixed spikes, while 256 becomes 0, which has
    // no row and so is a wall.
    const TileNumber* row = tile_number_row((uint8_t)number);
    return row ? row->kind : TileKind::Wall;
}

uint8_t tile_kind_number(TileKind kind)
{
    // Row order decides: Wall gives 2, not 3 or 4. Floor has no row and falls through to 0.
    for (const TileNumber& row : TILE_NUMBERS)
        if (row.kind == kind) return row.number;
    return 0;
}

uint16_t tile_picture(uint16_t number)
{
    // Looked up without the cast to a byte, so 273 keeps cell 273 here.
    const TileNumber* row = tile_number_row(number);
    return row ? row->picture : number;
}

static std::string yes_no(bool on) { return on ? "yes" : "no"; }

std::string tile_table_markdown()
{
    std::string text = "| Kind | Blocks | Kills | Slides | Toggles to |\n|---|---|---|---|---|\n";
    for (const TileKindRules& k : TILE_KINDS) {
        std::string kills = k.kills == KILLS_ALWAYS ? "always" : k.kills == 0 ? "no" : "";
        if (kills.empty()) {
            if (k.kills & KILLS_UNTOGGLED) kills += "before any toggle, ";
            if (k.kills & KILLS_ODD) kills += "after an odd count, ";
            if (k.kills & KILLS_EVEN) kills += "after an even count, ";
            // Each phrase ends in a comma and a space, and the last pair is cut off. This needs at
            // least one phrase, which a non-zero mask of the KILLS_ bits gives.
            kills.resize(kills.size() - 2);
        }
        std::string slides = k.slides_x && k.slides_y ? "x and y" : k.slides_x ? "x" : k.slides_y ? "y" : "no";
        std::string toggled = k.toggled == k.kind ? "—" : tile_rules(k.toggled).name;
        text += "| " + std::string(k.name) + " | " + yes_no(k.blocks) + " | " + kills + " | " + slides + " | " +
                toggled + " |\n";
    }
    text += "\n| Number | Legend | Kind | Tileset cell | Looks like |\n|---|---|---|---|---|\n";
    for (const TileNumber& n : TILE_NUMBERS)
        text += "| " + std::to_string(n.number) + " | `" + std::string(1, n.legend) + "` | " +
                tile_rules(n.kind).name + " | " + std::to_string(n.picture) + " | " + n.look + " |\n";
    // Written by hand to match the fallbacks in tile_kind_of and tile_picture; a change there has
    // to be made here too.
    text += "| any other | — | wall | its own number | a wall's face |\n";
    return text;
}
