// The tile kinds, in one place: what each kind does, and for every tile number
// a level file gives a meaning of its own, its character in the level text's
// default legend and its cell in the tileset. Every number not listed is a
// wall. The rules, the level text, the asset compiler, the game's tiles and the
// docs' table (docs/content.md, checked by a test) all read these two tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a cell does. The order is that of TILE_KINDS below; Count stays last, it
// is how many kinds there are.
enum class TileKind : uint8_t { Floor, Wall, SlideX, SlideXY, SlideY, ToggleLow, ToggleHigh, Spikes, Count };

// The spikes' phases a kind kills in (Board::spikes: 0 not yet toggled, 1 after
// an odd count of toggles, 2 after an even count > 0), one bit each.
constexpr uint8_t KILLS_UNTOGGLED = 1, KILLS_ODD = 2, KILLS_EVEN = 4;
constexpr uint8_t KILLS_ALWAYS = KILLS_UNTOGGLED | KILLS_ODD | KILLS_EVEN;

struct TileKindRules {
    TileKind kind;
    const char* name;   // for people: the docs' table
    bool blocks;        // a half cannot move onto it
    uint8_t kills;      // KILLS_* bits: a half resting on it dies in those phases
    bool slides_x;      // a half resting on it after a left or right move is pushed on
    bool slides_y;      // the same for up and down moves
    TileKind toggled;   // the kind it shows as after an odd count of toggles; itself if it never toggles
};

inline constexpr TileKindRules TILE_KINDS[] = {
    // kind               name                blocks kills                       x      y      toggled
    {TileKind::Floor,      "floor",            false, 0,                         false, false, TileKind::Floor},
    {TileKind::Wall,       "wall",             true,  0,                         false, false, TileKind::Wall},
    {TileKind::SlideX,     "slide along x",    false, 0,                         true,  false, TileKind::SlideX},
    {TileKind::SlideXY,    "slide both ways",  false, 0,                         true,  true,  TileKind::SlideXY},
    {TileKind::SlideY,     "slide along y",    false, 0,                         false, true,  TileKind::SlideY},
    // The toggling spikes kill by the number they showed before the last
    // toggle: the 16s until the second toggle, from then on the 15s.
    {TileKind::ToggleLow,  "toggling spikes, safe at first", false, KILLS_EVEN, false, false,
     TileKind::ToggleHigh},
    {TileKind::ToggleHigh, "toggling spikes, deadly at first", false, KILLS_UNTOGGLED | KILLS_ODD,
     false, false, TileKind::ToggleLow},
    {TileKind::Spikes,     "fixed spikes",     false, KILLS_ALWAYS,              false, false, TileKind::Spikes},
};
constexpr size_t TILE_KIND_COUNT = sizeof TILE_KINDS / sizeof TILE_KINDS[0];

// Tile numbers the code names; 0 (nothing) and 1 (a heart's start) are the
// level file's own.
enum : uint8_t {
    TILE_WALL = 2,
    TILE_SLIDE_X = 5,
    TILE_SLIDE_XY = 6,
    TILE_SLIDE_Y = 7,
    TILE_TOGGLE_LOW = 15,   // toggling; safe until the first toggle
    TILE_TOGGLE_HIGH = 16,  // toggling; deadly until the first toggle
    TILE_DEADLY = 17,
};

struct TileNumber {
    uint8_t number;    // in the level files
    char legend;       // in the level text's default legend
    TileKind kind;
    uint8_t picture;   // its 10 x 10 cell in the tileset, counting along the rows
    const char* look;  // for people: the docs' table
};

// The first number of a kind is the one the board shows for it.
inline constexpr TileNumber TILE_NUMBERS[] = {
    {TILE_WALL,        '#', TileKind::Wall,       2,  "brick"},
    {3,                '=', TileKind::Wall,       3,  "ashlar"},
    {4,                '%', TileKind::Wall,       4,  "dressed block"},
    {TILE_SLIDE_X,     '>', TileKind::SlideX,     5,  "arrows left and right"},
    {TILE_SLIDE_XY,    '+', TileKind::SlideXY,    6,  "arrows all four ways"},
    {TILE_SLIDE_Y,     '^', TileKind::SlideY,     7,  "arrows up and down"},
    {TILE_TOGGLE_LOW,  'o', TileKind::ToggleLow,  15, "blade out of its slot"},
    {TILE_TOGGLE_HIGH, 'u', TileKind::ToggleHigh, 16, "bare plate"},
    {TILE_DEADLY,      'x', TileKind::Spikes,     17, "bed of points"},
};
constexpr size_t TILE_NUMBER_COUNT = sizeof TILE_NUMBERS / sizeof TILE_NUMBERS[0];

const TileKindRules& tile_rules(TileKind kind);
// The kind a level file's tile number stands for; as the board reads numbers in
// one byte, 256 is a wall like 2 and 256 + 17 fixed spikes.
TileKind tile_kind_of(uint16_t number);
// The row of a listed number, or null.
const TileNumber* tile_number_row(uint16_t number);
// The number a kind shows: its first row's, 0 for floor.
uint8_t tile_kind_number(TileKind kind);
// The tileset cell a number is drawn from: a listed number's picture, any
// other number's own cell (a wall's face varies with its number).
uint16_t tile_picture(uint16_t number);
// The two tables as Markdown, as docs/content.md holds them.
std::string tile_table_markdown();
