/*
 * Checks how a level gets from bytes on disk to entities on the board, in three stages. Hand-made
 * records go through the parser, which turns file rows and columns into board coordinates and must
 * cope with a missing, ragged or overlong file. A text index of titles and sets is written, read
 * back and put to use, and malformed ones must be refused with a reason. Last, a fixture writes
 * level files into a temporary folder, makes it the working directory and lets the real build
 * create tiles, hearts and title from game.level and game.assets, so both must be set before the
 * build and put back afterwards.
 */
#include "game/board/tags.h"
#include "game/board/level.h"
#include "game/state.h"

#include "game/assets.h"
#include "game/board/heart.h"
#include "game/board/tiles.h"
#include "scene/engine_frames.h"
#include "scene/title.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct FileRecord {
    uint16_t number;
    int16_t x, y;
};

// Writes each record as ten bytes: number, x and y with the low byte first, then four filler
// bytes. A y of -1 is cast to 0xFFFF and goes out as FF FF, which the parser has to read back as
// signed.
std::vector<uint8_t> level_bytes(const std::vector<FileRecord>& records)
{
    std::vector<uint8_t> bytes;
    for (const FileRecord& r : records) {
        for (uint16_t v : {r.number, (uint16_t)r.x, (uint16_t)r.y}) {
            bytes.push_back((uint8_t)v);
            bytes.push_back((uint8_t)(v >> 8));
        }
        for (uint8_t ignored : {0xAB, 0xCD, 0xEF, 0x01}) bytes.push_back(ignored);
    }
    return bytes;
}

TEST(LevelFile, RowsFromTheTopBecomeBoardCoordinatesUpwards)
{
    const FileRecord cells[] = {
        {2, 0, 0}, {3, 10, 0}, {4, 0, 10}, {5, 10, 10}, {6, 5, 5}, {7, 12, -1},
    };
    // The board's origin is the centre of the 11 x 11 grid: x is the column minus 5, y is 5 minus
    // the row. The last cell, column 12 and row -1, lies outside the grid and still becomes (7,
    // 6), so the parser neither clamps nor drops it.
    const Vec2 board[] = {{-5, 5}, {5, 5}, {-5, -5}, {5, -5}, {0, 0}, {7, 6}};
    std::vector<uint8_t> bytes = level_bytes(std::vector<FileRecord>(std::begin(cells), std::end(cells)));
    // Nine extra bytes are one short of a record, so the count must stay at 6.
    bytes.resize(bytes.size() + 9, 0x7F);  // not a whole record
    LevelData* level = level_parse(bytes.data(), bytes.size());
    EXPECT_EQ(level->width, 11u);
    EXPECT_EQ(level->height, 11u);
    ASSERT_EQ(level->count, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(level->records[i].number, cells[i].number);
        EXPECT_EQ(level->records[i].x, board[i].x) << "record " << i;
        EXPECT_EQ(level->records[i].y, board[i].y) << "record " << i;
        EXPECT_EQ(level->records[i].unused_a, 0xAB);
        // The last two filler bytes, EF 01, read as one number with the low byte first.
        EXPECT_EQ(level->records[i].unused_c, 0x01EF);
    }
    level_free(level);
}

TEST(LevelFile, MissingFileHasNoRecordsAndLongOnesKeepTheFirst65535)
{
    // A failed read still returns a level, empty but with the usual size, and it is freed like any
    // other.
    LevelData* missing = level_read("no/such/level.tx");
    EXPECT_EQ(missing->count, 0);
    EXPECT_EQ(missing->width, 11u);
    level_free(missing);

    // One record more than a 16-bit count can hold; a count that wrapped would come out as 0.
    // Index 65534 is the 65535th record, so its 9 shows that the tail was cut and not the head.
    std::vector<uint8_t> bytes(65536 * LEVEL_RECORD_BYTES, 0);
    bytes[65534 * LEVEL_RECORD_BYTES] = 9;  // the last record kept
    LevelData* level = level_parse(bytes.data(), bytes.size());
    EXPECT_EQ(level->count, 65535);
    EXPECT_EQ(level->records[65534].number, 9);
    level_free(level);
}

struct SourceCase {
    uint16_t number;
    uint32_t tileset_width;
    float x, y;
};

TEST(LevelFile, TileNumberPicksItsCellInTheTileset)
{
    // The column count is the width divided by 10, rounded down, and at least 1. Tile 17 in 12
    // columns is column 5 of row 1, hence (50, 10); tile 3 in a single column is row 3, hence (0,
    // 30).
    const SourceCase cases[] = {
        {17, 120, 50, 10}, {5, 120, 50, 0}, {15, 120, 30, 10}, {16, 120, 40, 10},
        {3, 125, 30, 0},                      // a partial column is no column
        {3, 5, 0, 30},  {2, 0, 0, 20},        // narrower than a cell: one column
        {299, 3000, 2990, 0}, {301, 3000, 10, 10},  // 300 columns, all kept
    };
    for (const SourceCase& c : cases) {
        Rect r = level_tile_source(c.number, c.tileset_width);
        EXPECT_EQ(r.x, c.x) << "tile " << c.number << " in a tileset " << c.tileset_width << " wide";
        EXPECT_EQ(r.y, c.y) << "tile " << c.number << " in a tileset " << c.tileset_width << " wide";
        EXPECT_EQ(r.w, 10.0f);
        EXPECT_EQ(r.h, 10.0f);
    }
}

// The index of two sets the tests play by, as the asset compiler writes it.
LevelIndex two_sets()
{
    LevelIndex index;
    for (const char* title : {"Stay in line", "Normally a Smart Kid", "So Sensitive"}) index.levels.push_back({1, title});
    for (const char* title : {"The Long Way Round", "Whole Again"}) index.levels.push_back({2, title});
    return index;
}

TEST(LevelIndexFile, ReadsBackWhatItWritesWithTheSetsAndTheirEnds)
{
    LevelIndex read;
    std::string why;
    ASSERT_TRUE(level_index_parse(level_index_text(two_sets()), read, why)) << why;
    ASSERT_EQ(read.levels.size(), 5u);
    EXPECT_EQ(read.levels[3].set, 2);
    EXPECT_EQ(read.levels[3].title, "The Long Way Round");
    EXPECT_EQ(level_index_text(read), level_index_text(two_sets()));

    // From here the lookups take no index argument and answer from the one put in use. Levels
    // count from 1, so levels[3] above is level 4, and an unknown level or set gives 0.
    level_index_use(read);
    EXPECT_EQ(level_count(), 5);
    EXPECT_EQ(level_set_last(1), 3);
    EXPECT_EQ(level_set_last(2), 5);
    EXPECT_EQ(level_set_last(3), 0);
    EXPECT_EQ(level_set(4), 2);
    EXPECT_EQ(level_set(0), 0);
    EXPECT_EQ(level_set(6), 0);
    EXPECT_EQ(level_title_text(1), "''Stay in line''");
    EXPECT_EQ(level_title_text(5), "''Whole Again''");
    for (uint8_t outside : {0, 6, 255}) EXPECT_EQ(level_title_text(outside), "''Blank Title''") << (int)outside;
    // Resets the entire game record, not just the level fields, so later tests start from its
    // defaults.
    game = GameRecord{};
}

TEST(LevelIndexFile, RefusesATextThatIsNotOneWithWhy)
{
    struct Case {
        const char* text;
        const char* why;
    };
    // Each reason is only a fragment that the message must contain. Sets must start at 1 and then
    // stay or rise by one, which is why a first level in set 2 is reported as coming after set 0.
    const Case cases[] = {
        {"", "not a level index"},
        {"velmora levels 2\nlevel 1 1 A\nend\n", "not a level index of version 1"},
        {"velmora levels 1\nend\n", "lists no level"},
        {"velmora levels 1\nlevel 1 1 A\n", "cut short"},
        {"velmora levels 1\nlevel 1 1 A\nend\nlevel 2 1 B\n", "lines follow its end"},
        {"velmora levels 1\nlevel 2 1 A\nend\n", "line 2: level 2 out of order"},
        {"velmora levels 1\nlevel 1 1 A\nlevel 1 1 B\nend\n", "line 3: level 1 out of order"},
        {"velmora levels 1\nlevel 1 2 A\nend\n", "line 2: set 2 after set 0"},
        {"velmora levels 1\nlevel 1 1 A\nlevel 2 3 B\nend\n", "line 3: set 3 after set 1"},
        {"velmora levels 1\nlevel 1 1 A\nlevel 2 2 B\nlevel 3 1 C\nend\n", "line 4: set 1 after set 2"},
        {"velmora levels 1\nlevel 1 1\nend\n", "line 2: a title is 1 to 24"},
        {"velmora levels 1\nlevel 1 1 A title far longer than any fits\nend\n", "line 2: a title"},
        {"velmora levels 1\nlevel 1 1 Tab\there\nend\n", "line 2: a title"},
        {"velmora levels 1\nlevel x 1 A\nend\n", "line 2 is not understood"},
        {"velmora levels 1\nlevel 1111 1 A\nend\n", "line 2 is not understood"},
        {"velmora levels 1\nlevels 1 1 A\nend\n", "line 2 is not understood"},
    };
    for (const Case& c : cases) {
        LevelIndex index;
        // Filled beforehand so that the check below proves a refused text empties the index
        // instead of leaving old levels in it.
        index.levels.push_back({1, "left from before"});
        std::string why;
        EXPECT_FALSE(level_index_parse(c.text, index, why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " gave: " << why;
        EXPECT_TRUE(index.levels.empty()) << c.text;
    }
    // One level past the most a level number allows.
    std::string many = "velmora levels 1\n";
    // Numbers run in order and all are in set 1, so the count, 251, is the only thing wrong with
    // this text.
    for (size_t n = 1; n <= LEVEL_INDEX_MAX + 1; n++) many += "level " + std::to_string(n) + " 1 A\n";
    LevelIndex index;
    std::string why;
    EXPECT_FALSE(level_index_parse(many + "end\n", index, why));
    EXPECT_NE(why.find("more than 250 levels"), std::string::npos) << why;
}

class LevelBuild : public EngineFrames {
protected:
    void SetUp() override
    {
        EngineFrames::SetUp();
        saved_cwd = std::filesystem::current_path();
        // The build reads the level by its path relative to the game's folder.
        std::filesystem::create_directories(dir.path() / "assets" / "levels");
        std::filesystem::current_path(dir.path());
        // 120 pixels make 12 columns of tiles, and the source positions expected in the tests
        // follow from that.
        tileset = canvas_new(size_make(120, 20));
        left = canvas_new(size_make(20, 10));
        right = canvas_new(size_make(20, 10));
        // One glyph, the quote: the titles open and close with two.
        const uint8_t quote[16] = {'\'', 0, 0, 0, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0, 2, 0};
        game.assets = GameAssets{};
        game.assets.tileset = tileset;
        game.assets.heart_left = left;
        game.assets.heart_right = right;
        game.assets.font = font_parse(quote, sizeof quote, canvas_new(size_make(1, 4)));
        game.assets.font->spacing = 1;
        saved_level = game.level;
    }
    void TearDown() override
    {
        // The base teardown comes before the canvases are freed because the tiles and hearts that
        // were built hold these same pointers.
        EngineFrames::TearDown();
        font_free(game.assets.font);
        game.assets = GameAssets{};
        canvas_free(tileset);
        canvas_free(left);
        canvas_free(right);
        game.level = saved_level;
        // Leaves the temporary folder while it still exists: dir is a member, so it is destroyed
        // only after TearDown has returned.
        std::filesystem::current_path(saved_cwd);
    }
    void write_level(int number, const std::vector<FileRecord>& records)
    {
        std::vector<uint8_t> bytes = level_bytes(records);
        dir.write("assets/levels/level" + std::to_string(number) + ".tx", bytes);
    }
    TempDir dir;
    std::filesystem::path saved_cwd;
    Canvas *tileset = nullptr, *left = nullptr, *right = nullptr;
    uint8_t saved_level = 0;
};

TEST_F(LevelBuild, BuildsInFileOrderWithTheFirstHeartAsTheRightHalf)
{
    // Number 1 is a heart and 0 places nothing, so these seven records give six entities, with the
    // title added last. Level 4 is a decoy: building from it would give one tile and no heart.
    write_level(3, {{2, 0, 0}, {1, 1, 1}, {0, 2, 2}, {1, 3, 3}, {17, 4, 4}, {1, 5, 5}, {258, 6, 6}});
    write_level(4, {{9, 9, 9}});
    game.level = 3;
    level_build();

    PtrList* all = entity_list_all();
    std::vector<EntityTag> tags;
    for (uint32_t i = 0; i < all->count; i++) tags.push_back(((Entity*)all->items[i])->tag);
    // Frees only the list. The entities live on and are found again below, which is why pointers
    // taken from a list are still good while the pool holds them.
    ptrlist_free(all);
    EXPECT_EQ(tags, (std::vector<EntityTag>{TAG_TILE, TAG_HEART, TAG_HEART, TAG_TILE, TAG_HEART, TAG_TILE, TAG_TITLE}));

    PtrList* hearts = entity_list(TAG_HEART);
    ASSERT_EQ(hearts->count, 3u);
    const HeartPiece* first = (const HeartPiece*)hearts->items[0];
    EXPECT_EQ(first->image, right);
    EXPECT_EQ(((const HeartPiece*)hearts->items[1])->image, left);
    EXPECT_EQ(((const HeartPiece*)hearts->items[2])->image, left);
    // File cell (1, 1) becomes (-4, 4) on the board.
    EXPECT_EQ(first->position.x, -4.0f);
    EXPECT_EQ(first->position.y, 4.0f);
    ptrlist_free(hearts);

    PtrList* tiles = entity_list(TAG_TILE);
    ASSERT_EQ(tiles->count, 3u);
    const Tile* spike = (const Tile*)tiles->items[1];
    EXPECT_EQ(spike->number, 17);
    EXPECT_EQ(spike->source.x, 50.0f);
    EXPECT_EQ(spike->source.y, 10.0f);
    EXPECT_EQ(spike->sheet, tileset);
    EXPECT_EQ(spike->position.x, -1.0f);
    EXPECT_EQ(spike->position.y, 1.0f);
    // The number is a byte on the tile, but its picture comes from the full
    // number: 258 is a wall drawn from cell 258 of the tileset.
    const Tile* wide = (const Tile*)tiles->items[2];
    // 258 cut to a byte is 2. With 12 columns, 258 is column 6 of row 21, so its source is (60,
    // 210); that is below the 20-pixel-high canvas, but only the rectangle is compared here.
    EXPECT_EQ(wide->number, 2);
    EXPECT_EQ(tile_kind_of(258), TileKind::Wall);
    EXPECT_EQ(wide->source.x, 60.0f);
    EXPECT_EQ(wide->source.y, 210.0f);
    ptrlist_free(tiles);

    // "''What a Freak!''" has four quotes, the only characters with a glyph.
    const Title* title = (const Title*)entity_find(TAG_TITLE);
    EXPECT_EQ(title->image->width, 4u * 3u);
    EXPECT_EQ(title->image->height, 4u);
}

TEST_F(LevelBuild, MissingLevelFileGivesOnlyTheTitle)
{
    // No file is written for level 8, so the build works from an empty record list and must still
    // add the title.
    game.level = 8;
    level_build();
    EXPECT_EQ(entity_total(), 1u);
    EXPECT_NE(entity_find(TAG_TITLE), nullptr);
}

}  // namespace
