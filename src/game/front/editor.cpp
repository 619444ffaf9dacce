// The level editor: editing, the proof a slice at a time, trying, keeping.
#include "game/front/editor.h"
#include "game/state.h"

#include "core/clock.h"
#include "core/input.h"
#include "core/files.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/board/board.h"
#include "game/board/heart.h"
#include "game/board/history.h"
#include "game/board/level.h"
#include "game/front/banner.h"
#include "game/front/card.h"
#include "game/front/controls.h"
#include "game/front/flow.h"
#include "game/front/key_hints.h"
#include "game/front/menu.h"
#include "graphics/font.h"
#include "graphics/renderer.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "rules/code.h"
#include "scene/image.h"
#include "scene/title.h"
#include "scene/curtain.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The left card holds what is made with: the palette's tiles in rows (erase
// and the wall, the slides, the spikes, the halves), and under them the proof,
// a line each. The right card is the controls card, with the editor's keys;
// its actions' lines are the buttons a tap takes.
static constexpr float PALETTE_X = -90.0f;
static constexpr float PALETTE_TOP = 32.0f;
static constexpr float PALETTE_PITCH = 12.0f;    // from one row to the next
static constexpr float PALETTE_SPACING = 14.0f;  // from one tile to the next in a row
static constexpr uint8_t PALETTE_ROW_START[] = {0, 2, 5, 8, EDITOR_TILE_TOOLS};
static constexpr float STATUS_X = -90.0f;
static constexpr float STATUS_TOP = -18.0f;  // the first line's middle
static constexpr float STATUS_PITCH = 10.0f;
static constexpr int STATUS_LINES = 5;
static constexpr uint32_t CURSOR_COLOUR = CARD_GOLD;
static constexpr uint32_t FLOOR_MARK = 0xFF6A3443;     // plum
static const char* const MOVE_CUE = "assets/sounds/move.wav";

// The character each tile tool places, in the default legend.
static const char TOOL_CHAR[EDITOR_TILE_TOOLS] = {'.', '#', '>', '+', '^', 'o', 'u', 'x', 'R', 'L'};
static const char* const TOOL_NAME[EDITOR_TOOLS] = {
    "Erase", "Wall", "Slide x", "Slide xy", "Slide y", "Spikes 1", "Spikes 2", "Spikes", "Right", "Left",
    "Try it", "Keep", "Code", "Undo", "Redo",
};

// A palette tile's middle, in world coordinates.
static Vec3 tool_centre(uint8_t tool, float z)
{
    uint8_t row = 0;
    while (tool >= PALETTE_ROW_START[row + 1]) row++;
    float in_row = (float)(PALETTE_ROW_START[row + 1] - PALETTE_ROW_START[row]);
    float at = (float)(tool - PALETTE_ROW_START[row]) - (in_row - 1.0f) / 2.0f;
    return Vec3{PALETTE_X + at * PALETTE_SPACING, PALETTE_TOP - (float)row * PALETTE_PITCH, z};
}

// The editor's own keys (its letters and the digits) give way to a key the
// player chose for a command: that key does the command here too.
static bool own_key_free(uint8_t code) { return controls_key_holder(code) == KEYCMD_COUNT; }
static bool own_key_released(uint8_t code) { return own_key_free(code) && key_released(code); }

std::string editor_own_key(char letter)
{
    return own_key_free(key_for_char(letter)) ? std::string(1, (char)toupper((unsigned char)letter)) : "";
}

// The controls card in the editor: each line a key the editor binds, the
// action a tap on the line runs (a tile tool for none), and the letter of the
// editor's own key it names, if it is one.
struct EditorCardKey {
    CardKey key;
    EditorTool action;
    char letter = 0;
};

static const std::vector<EditorCardKey>& card_keys()
{
    static const std::vector<EditorCardKey> KEYS = {
        {CardKey{CardKey::Moves, KEYCMD_COUNT, "", ": move"}, EditorTool::Floor},
        {CardKey{CardKey::Label, KEYCMD_COUNT, key_code_name(KEY_SPACE), ": put"}, EditorTool::Floor},
        {CardKey{CardKey::Label, KEYCMD_COUNT, key_code_name(KEY_TAB), ": pick"}, EditorTool::Floor},
        {CardKey{CardKey::Label, KEYCMD_COUNT, "", ": erase"}, EditorTool::Floor, 'e'},
        {CardKey{CardKey::Command, KEYCMD_UNDO, "", ": undo"}, EditorTool::Undo},
        {CardKey{CardKey::Command, KEYCMD_REDO, "", ": redo"}, EditorTool::Redo},
        {CardKey{CardKey::Label, KEYCMD_COUNT, "", ": try"}, EditorTool::Try, 't'},
        {CardKey{CardKey::Label, KEYCMD_COUNT, "", ": keep"}, EditorTool::Keep, 'k'},
        {CardKey{CardKey::Command, KEYCMD_COPY, "", ": code"}, EditorTool::Code},
        {CardKey{CardKey::Label, KEYCMD_COUNT, key_code_name(KEY_ESCAPE), ": menu"}, EditorTool::Floor},
    };
    return KEYS;
}

// A letter a command holds leaves its line the words alone: a tap on it
// still does its work.
static void show_card_keys()
{
    std::vector<CardKey> keys;
    for (const EditorCardKey& line : card_keys()) {
        CardKey key = line.key;
        if (line.letter) key.label = editor_own_key(line.letter);
        if (line.letter && key.label.empty()) key.words = key.words.substr(2);
        keys.push_back(key);
    }
    key_hints_show(keys);
}

// While a name is typed, the card says what the keys do to it.
static void show_naming_keys()
{
    key_hints_show({
        CardKey{CardKey::Label, KEYCMD_COUNT, "", "Type a name"},
        CardKey{CardKey::Label, KEYCMD_COUNT, key_code_name(KEY_ENTER), ": keep"},
        CardKey{CardKey::Label, KEYCMD_COUNT, key_code_name(KEY_BACKSPACE), ": delete"},
        CardKey{CardKey::Label, KEYCMD_COUNT, key_code_name(KEY_ESCAPE), ": cancel"},
    });
}

// What the entity draws, rendered once per change.
struct Editor {
    std::string shown[STATUS_LINES];
    Canvas* status[STATUS_LINES] = {};
    std::string banner_text;
    Canvas* banner = nullptr;
    // The keys of the update pass the page opened in were for what came
    // before it (the Enter that chose the menu's line), and so is an Escape
    // in its first pass (the one that left a tried level, taken between
    // passes); every other key from then on is the editor's, however soon a
    // player presses it.
    double opened_ms = -1.0;
    bool first_pass = true;
};

static EditorMemory& memory() { return game.editor; }

static Canvas* render_text(const std::string& text)
{
    if (text.empty()) return nullptr;
    Canvas* canvas = canvas_new(font_measure(game.assets.font, text.c_str()));
    font_render(game.assets.font, text.c_str(), canvas);
    return canvas;
}

// ---- The level and its proof ----

static std::vector<std::string> empty_grid() { return std::vector<std::string>(BOARD_SIZE, std::string(BOARD_SIZE, '.')); }

LevelText editor_level()
{
    LevelText level = level_text_default();
    level.grid = memory().grid.size() == BOARD_SIZE ? memory().grid : empty_grid();
    size_t start = memory().name.find_first_not_of(' ');
    level.name = start == std::string::npos ? "" : memory().name.substr(start);
    while (!level.name.empty() && level.name.back() == ' ') level.name.pop_back();
    return level;
}

static void prove_again()
{
    EditorMemory& m = memory();
    m.par = 0;
    m.states = 0;
    m.one_key = 0;
    m.mash_runs = m.mash_wins = 0;
    Board board = level_text_board(editor_level());
    if (board.half_count != 2) {
        m.proof = EditorProof::Halves;
        m.search = Search{};
        return;
    }
    m.proof = EditorProof::Searching;
    m.search.begin(board, EDITOR_BUDGET);
}

static void proved()
{
    EditorMemory& m = memory();
    const SolveResult& result = m.search.result();
    m.states = result.states;
    if (!result.solvable) {
        m.proof = result.out_of_budget ? EditorProof::TooHard : EditorProof::NoWin;
        game_note(m.proof == EditorProof::NoWin ? "editor not winnable" : "editor too hard");
        return;
    }
    m.proof = EditorProof::Winnable;
    m.par = (uint16_t)result.moves.size();
    // A few hundred steps at most: one update's worth.
    m.one_key = one_key_win(level_text_board(editor_level()));
    game_note(("editor winnable par " + std::to_string(m.par)).c_str());
}

// One update's share of the proof: a slice of the search, then of the mashing.
static void prove_slice()
{
    EditorMemory& m = memory();
    if (m.proof == EditorProof::Searching) {
        if (m.search.step(EDITOR_SLICE)) proved();
        return;
    }
    if (m.proof != EditorProof::Winnable || m.mash_runs >= EDITOR_MASH_RUNS) return;
    Board board = level_text_board(editor_level());
    m.mash_wins += mash_wins(board, 4 * (size_t)m.par, EDITOR_MASH_SLICE, 7919u + (uint32_t)m.mash_runs);
    m.mash_runs += EDITOR_MASH_SLICE;
    if (m.mash_runs >= EDITOR_MASH_RUNS)
        game_note(("editor mash " + std::to_string(m.mash_wins * 100 / m.mash_runs) + "%").c_str());
}

// ---- Editing ----

static void change_to(const std::vector<std::string>& grid)
{
    EditorMemory& m = memory();
    if (grid == m.grid) return;
    m.undo.push_back(m.grid);
    if (m.undo.size() > EDITOR_UNDO_MAX) m.undo.erase(m.undo.begin());
    m.redo.clear();
    m.grid = grid;
    prove_again();
}

// The chosen tile at a cell; the same tile again makes it floor. A half is
// taken from where it stood.
static void place(int col, int row)
{
    EditorMemory& m = memory();
    if (m.tool >= EDITOR_TILE_TOOLS || col < 0 || row < 0 || col >= (int)BOARD_SIZE || row >= (int)BOARD_SIZE) return;
    char c = TOOL_CHAR[m.tool];
    std::vector<std::string> grid = m.grid;
    char& cell = grid[(size_t)row][(size_t)col];
    if (cell == c) {
        cell = '.';
    } else {
        if (c == 'R' || c == 'L')
            for (std::string& line : grid)
                for (char& other : line)
                    if (other == c) other = '.';
        cell = c;
    }
    m.notice.clear();
    change_to(grid);
    sound_play(MOVE_CUE);
    game_note(("editor put " + std::string(1, grid[(size_t)row][(size_t)col]) + " " + std::to_string(col) + " " +
               std::to_string(row))
                  .c_str());
}

static void erase(int col, int row)
{
    std::vector<std::string> grid = memory().grid;
    grid[(size_t)row][(size_t)col] = '.';
    memory().notice.clear();
    change_to(grid);
}

static void undo_or_redo(bool undo)
{
    EditorMemory& m = memory();
    std::vector<std::vector<std::string>>& from = undo ? m.undo : m.redo;
    std::vector<std::vector<std::string>>& to = undo ? m.redo : m.undo;
    if (from.empty()) return;
    to.push_back(m.grid);
    m.grid = from.back();
    from.pop_back();
    m.notice.clear();
    prove_again();
    game_note(undo ? "editor undo" : "editor redo");
}

// ---- Trying, keeping, the code ----

static void try_it()
{
    EditorMemory& m = memory();
    if (level_text_board(editor_level()).half_count != 2) {
        m.notice = "Place both halves first";
        return;
    }
    LevelText level = editor_level();
    if (level.name.empty()) level.name = "Your new level";
    m.notice.clear();
    m.trying = true;
    m.open = false;
    // The controls card says what Escape does in the try.
    m.escape_word = key_hints_escape_word();
    key_hints_set_escape("edit");
    engine.escape_goes_back = true;
    // A restart key during the try restarts the tried level.
    game.menu_shown = false;
    history_reset();
    if (game.level == 0) game.level = 1;
    level_use_own(level, m.proof == EditorProof::Winnable ? m.par : 0);
    game_note("editor try");
    level_start();
}

bool editor_trying() { return memory().trying; }

// The controls card's Escape as it was before the try.
static void end_try()
{
    EditorMemory& m = memory();
    if (!m.trying) return;
    m.trying = false;
    key_hints_set_escape(m.escape_word.c_str());
    level_use_shipped();
}

void editor_back_from_try()
{
    end_try();
    game.menu_shown = true;
    game_note("editor back");
    editor_start();
}

bool editor_typing() { return memory().open && memory().naming; }

void editor_closed()
{
    end_try();
    EditorMemory& m = memory();
    m.open = false;
    m.naming = false;
    engine.escape_goes_back = false;
}

static bool winnable_or_say(const char* what)
{
    EditorMemory& m = memory();
    if (m.proof == EditorProof::Winnable) return true;
    m.notice = m.proof == EditorProof::Searching ? "Still proving it" : std::string("Not winnable: ") + what;
    game_note((std::string("editor refused ") + what).c_str());
    return false;
}

static void start_naming()
{
    if (!winnable_or_say("not kept")) return;
    memory().naming = true;
    memory().notice.clear();
    show_naming_keys();
    game_note("editor name");
}

// The typed characters the game's font can show, up to a level name's length.
static void type_into_name(const std::string& typed)
{
    std::string& name = memory().name;
    for (char c : typed) {
        bool shown = c == ' ' || (c > ' ' && c < 127 && font_find_glyph(game.assets.font, c));
        if (shown && name.size() < LEVEL_NAME_MAX) name += c;
    }
}

static void keep()
{
    EditorMemory& m = memory();
    // With no keyboard to hand (a pad, a phone) Enter keeps it under a name
    // of the game's; a second one is numbered on.
    if (m.name.empty()) m.name = "My level";
    LevelText level = editor_level();
    m.naming = false;
    show_card_keys();
    std::string folder = levels_dir();
    std::string path = folder.empty() ? "" : editor_keep_path(folder, level.name);
    std::error_code error;
    if (!path.empty()) fs::create_directories(path_from_utf8(folder), error);
    std::string text = level_text_write(level), why;
    if (path.empty() || !file_replace(text.data(), text.size(), path.c_str(), ".tmp", &why)) {
        m.notice = folder.empty() ? "No folder to keep it in" : "Could not keep it";
        warning(("cannot keep the level in " + (folder.empty() ? std::string("no folder") : folder) +
                 (why.empty() ? "" : ": " + why))
                    .c_str());
        game_note("editor keep failed");
        return;
    }
    std::string file = path_to_utf8(path_from_utf8(path).filename());
    m.notice = "Kept as " + file;
    game_note(("editor kept " + file).c_str());
}

static void copy_code()
{
    if (!winnable_or_say("no code")) return;
    std::string code = level_code(editor_level());
    clipboard_set(code.c_str());
    memory().notice = "Code copied";
    game_note(("editor code " + code).c_str());
}

static void run_tool(EditorTool tool)
{
    EditorMemory& m = memory();
    switch (tool) {
    case EditorTool::Try: try_it(); break;
    case EditorTool::Keep: start_naming(); break;
    case EditorTool::Code: copy_code(); break;
    case EditorTool::Undo: undo_or_redo(true); break;
    case EditorTool::Redo: undo_or_redo(false); break;
    default: place(m.col, m.row); break;
    }
}

// ---- The page ----

void editor_start()
{
    EditorMemory& m = memory();
    if (m.grid.size() != BOARD_SIZE) {
        m.grid = empty_grid();
        prove_again();
    }
    m.open = true;
    m.naming = false;
    engine.escape_goes_back = true;
    entity_destroy_all();
    screen_add();
    sprite_add(game.assets.frame, Vec3{0, 0, 0});
    title_add(game.assets.font, "''Make a level''", Vec3{0.0f, 56.0f, 0.0f});
    show_card_keys();
    key_hints_add();
    Editor* editor = new Editor{};
    editor->opened_ms = engine.last_update_ms;
    entity_add(editor, TAG_EDITOR, editor_update, editor_draw, editor_free);
    curtain_add(nullptr, true);
    game_note("editor");
}

void editor_free(void* object)
{
    Editor* editor = (Editor*)object;
    entity_remove(editor);
    for (Canvas* line : editor->status) canvas_free(line);
    canvas_free(editor->banner);
    delete editor;
    // The next scene's card is a level's until it says otherwise.
    key_hints_show(key_hints_level_keys());
}

// Where a display pixel lands in the world, from the view the renderer shows.
static bool world_of_pixel(int32_t px, int32_t py, float& x, float& y)
{
    const ScreenBuffer* screen = renderer.current_screen;
    if (!screen || !screen->canvas) return false;
    ViewPlacement view = view_place(engine.screen_width, engine.screen_height);
    if (view.scale == 0) return false;
    if (px < view.quad_x || py < view.quad_y) return false;
    int32_t col = (px - view.quad_x) / (int32_t)view.scale, row = (py - view.quad_y) / (int32_t)view.scale;
    x = (float)col - (float)(screen->canvas->width >> 1);
    y = (float)(screen->canvas->height >> 1) - (float)row;
    return true;
}

// The palette's tile or the card's action at a world point, or -1.
static int tool_at(float x, float y)
{
    for (uint8_t t = 0; t < EDITOR_TILE_TOOLS; t++) {
        Vec3 c = tool_centre(t, 0.0f);
        if (x >= c.x - 6 && x < c.x + 6 && y > c.y - 6 && y <= c.y + 6) return t;
    }
    int line = key_hints_line_at(x, y);
    if (line < 0 || (size_t)line >= card_keys().size()) return -1;
    EditorTool action = card_keys()[(size_t)line].action;
    return (uint8_t)action >= EDITOR_TILE_TOOLS ? (int)action : -1;
}

// The banner names a tool as it is chosen, until the next thing done.
static void tool_chosen()
{
    EditorMemory& m = memory();
    m.notice = TOOL_NAME[m.tool];
    game_note((std::string("editor tool ") + TOOL_NAME[m.tool]).c_str());
}

static void pointer_press(int32_t px, int32_t py)
{
    EditorMemory& m = memory();
    float x = 0, y = 0;
    if (!world_of_pixel(px, py, x, y)) return;
    // Cell (c, r) of the board is centred at (c * 10, r * 10 - 11).
    int bx = (int)std::floor((x + 5.0f) / 10.0f), by = (int)std::floor((y + 11.0f + 5.0f) / 10.0f);
    if (bx >= -BOARD_EDGE && bx <= BOARD_EDGE && by >= -BOARD_EDGE && by <= BOARD_EDGE) {
        m.col = (int8_t)(bx + BOARD_EDGE);
        m.row = (int8_t)(BOARD_EDGE - by);
        if (m.tool >= EDITOR_TILE_TOOLS) m.tool = (uint8_t)EditorTool::Wall;
        place(m.col, m.row);
        return;
    }
    int tool = tool_at(x, y);
    if (tool < 0) return;
    m.tool = (uint8_t)tool;
    tool_chosen();
    if (tool >= EDITOR_TILE_TOOLS) run_tool((EditorTool)tool);
}

static void name_keys()
{
    EditorMemory& m = memory();
    type_into_name(input_typed());
    if (key_released(KEY_ESCAPE)) {
        m.naming = false;
        show_card_keys();
        game_note("editor name cancelled");
    } else if (key_released(KEY_BACKSPACE) && !m.name.empty()) {
        m.name.pop_back();
    } else if (key_released(KEY_ENTER)) {
        keep();
    }
}

static void leave_to_menu()
{
    editor_closed();
    menu_start();
}

void editor_update(void* object)
{
    Editor* editor = (Editor*)object;
    EditorMemory& m = memory();
    prove_slice();
    if (engine.last_update_ms == editor->opened_ms) return;
    bool first_pass = editor->first_pass;
    editor->first_pass = false;
    if (m.naming) {
        name_keys();
        return;
    }
    if (key_released(KEY_ESCAPE) && !first_pass) {
        leave_to_menu();
        return;
    }
    int32_t px = 0, py = 0;
    if (input_pointer(&px, &py)) pointer_press(px, py);
    if (!m.open) return;  // a try began
    uint8_t move = controls_move_released();
    if (move != DIR_NONE) {
        int dc = move == DIR_LEFT ? -1 : move == DIR_RIGHT ? 1 : 0, dr = move == DIR_UP ? -1 : move == DIR_DOWN ? 1 : 0;
        m.col = (int8_t)((m.col + dc + (int)BOARD_SIZE) % (int)BOARD_SIZE);
        m.row = (int8_t)((m.row + dr + (int)BOARD_SIZE) % (int)BOARD_SIZE);
        game_note(("editor at " + std::to_string(m.col) + " " + std::to_string(m.row)).c_str());
        return;
    }
    uint8_t tool_before = m.tool;
    for (char digit = '0'; digit <= '9'; digit++)
        if (own_key_released((uint8_t)digit)) m.tool = digit == '0' ? 9 : (uint8_t)(digit - '1');
    if (key_released(KEY_TAB) || key_released(KEY_ENTER)) m.tool = (uint8_t)((m.tool + 1) % EDITOR_TOOLS);
    if (m.tool != tool_before) tool_chosen();
    if (key_released(KEY_SPACE) || controls_hint_released()) run_tool((EditorTool)m.tool);
    else if (controls_undo_released()) undo_or_redo(true);
    else if (controls_redo_released()) undo_or_redo(false);
    else if (controls_copy_released()) copy_code();
    else if (own_key_released(key_for_char('e'))) erase(m.col, m.row);
    else if (own_key_released(key_for_char('t'))) try_it();
    else if (own_key_released(key_for_char('k'))) start_naming();
}

// ---- Drawing ----

static std::string percent(int wins, int runs) { return std::to_string(runs ? wins * 100 / runs : 0) + "%"; }

// A count the proof's line has room for: "1234", then "12k" from 10000.
static std::string count_text(uint64_t n) { return n < 10000 ? std::to_string(n) : std::to_string(n / 1000) + "k"; }

static void status_lines(std::string lines[STATUS_LINES])
{
    const EditorMemory& m = memory();
    switch (m.proof) {
    case EditorProof::Halves: lines[0] = "Place R, L"; break;
    case EditorProof::Searching: lines[0] = "Proving"; break;
    case EditorProof::Winnable: lines[0] = "Winnable"; break;
    case EditorProof::NoWin: lines[0] = "No win"; break;
    case EditorProof::TooHard: lines[0] = "Too hard"; break;
    }
    uint64_t states = m.proof == EditorProof::Searching ? m.search.result().states : m.states;
    lines[1] = m.proof == EditorProof::Winnable ? "Par " + std::to_string(m.par) : "Par -";
    lines[2] = "Boards " + (m.proof == EditorProof::Halves ? std::string("-") : count_text(states));
    if (m.proof != EditorProof::Winnable) {
        lines[3] = "Mash -";
        lines[4] = "1 key -";
    } else {
        lines[3] = "Mash " + (m.mash_runs >= EDITOR_MASH_RUNS ? percent(m.mash_wins, m.mash_runs) : std::string(".."));
        lines[4] = std::string("1 key: ") + (m.one_key ? std::string(1, m.one_key) : "no");
    }
}

static void refresh(Editor* editor)
{
    std::string lines[STATUS_LINES];
    status_lines(lines);
    for (int i = 0; i < STATUS_LINES; i++) {
        if (lines[i] == editor->shown[i] && editor->status[i]) continue;
        editor->shown[i] = lines[i];
        canvas_free(editor->status[i]);
        editor->status[i] = render_text(lines[i]);
    }
    const EditorMemory& m = memory();
    std::string banner = m.naming ? "Name: " + m.name + "_" : m.notice;
    if (banner != editor->banner_text || (!banner.empty() && !editor->banner)) {
        editor->banner_text = banner;
        canvas_free(editor->banner);
        editor->banner = banner_render(banner);
    }
}

static uint16_t number_of(char c)
{
    static const LevelText defaults = level_text_default();
    auto found = defaults.legend.find(c);
    return found == defaults.legend.end() ? 0 : found->second;
}

// A tile tool's picture centred at a world point.
static void draw_tool(uint8_t tool, Vec3 at)
{
    char c = TOOL_CHAR[tool];
    const Rect half = {0, 0, (float)HEART_CELL_PX, (float)HEART_CELL_PX};
    if (c == 'R') {
        draw_cell(game.assets.heart_right, at, half);
    } else if (c == 'L') {
        draw_cell(game.assets.heart_left, at, half);
    } else if (c == '.') {
        for (int i = -4; i <= 4; i += 2) screen_plot(Vec3{at.x + (float)i, at.y + (float)i, at.z}, FLOOR_MARK);
    } else if (game.assets.tileset) {
        draw_cell(game.assets.tileset, at, level_tile_source(number_of(c), game.assets.tileset->width));
    }
}

// A square ring around a 10 x 10 cell centred at a world point.
static void draw_ring(Vec3 at, float half, uint32_t colour)
{
    for (float d = -half; d <= half; d++) {
        screen_plot(Vec3{at.x + d, at.y - half, at.z}, colour);
        screen_plot(Vec3{at.x + d, at.y + half, at.z}, colour);
        screen_plot(Vec3{at.x - half, at.y + d, at.z}, colour);
        screen_plot(Vec3{at.x + half, at.y + d, at.z}, colour);
    }
}

// A small gold arrow at the left of the card's line of the chosen action, its
// tip pointing at the line.
static void mark_card_line(uint8_t tool)
{
    for (size_t line = 0; line < card_keys().size(); line++) {
        if ((uint8_t)card_keys()[line].action != tool) continue;
        float top = 0, bottom = 0;
        if (!key_hints_line_span(line, top, bottom)) return;
        float middle = std::floor((top + bottom) / 2.0f) + 1.0f, tip = CARD_CENTRE_X - CARD_HALF_WIDTH + 4.0f;
        for (int i = 0; i < 3; i++)
            for (int d = -i; d <= i; d++) screen_plot(Vec3{tip - (float)i, middle + (float)d, 2.0f}, CURSOR_COLOUR);
        return;
    }
}

void editor_draw(void* object)
{
    Editor* editor = (Editor*)object;
    refresh(editor);
    const EditorMemory& m = memory();
    for (int row = 0; row < (int)BOARD_SIZE; row++)
        for (int col = 0; col < (int)BOARD_SIZE; col++) {
            char c = m.grid[(size_t)row][(size_t)col];
            if (c == '.') continue;
            for (uint8_t t = 1; t < EDITOR_TILE_TOOLS; t++)
                if (TOOL_CHAR[t] == c) {
                    Vec3 at = board_to_world(Vec3{(float)(col - BOARD_EDGE), (float)(BOARD_EDGE - row), t >= 8 ? 0.0f : -1.0f});
                    draw_tool(t, at);
                }
        }
    Vec3 cursor = board_to_world(Vec3{(float)(m.col - BOARD_EDGE), (float)(BOARD_EDGE - m.row), 0.5f});
    draw_ring(cursor, 5.0f, CURSOR_COLOUR);

    for (uint8_t t = 0; t < EDITOR_TILE_TOOLS; t++) {
        Vec3 at = tool_centre(t, 1.0f);
        draw_tool(t, at);
        if (t == m.tool) draw_ring(Vec3{at.x, at.y, 2.0f}, 6.0f, CURSOR_COLOUR);
    }
    if (m.tool >= EDITOR_TILE_TOOLS) mark_card_line(m.tool);
    for (int i = 0; i < STATUS_LINES; i++)
        if (editor->status[i])
            draw_image(editor->status[i], Vec3{STATUS_X, STATUS_TOP - (float)i * STATUS_PITCH, 1.0f});
    banner_draw(editor->banner);
}

// ---- Kept files' names ----

static bool windows_device(const std::string& stem)
{
    std::string lower;
    for (char c : stem) lower += (char)tolower((unsigned char)c);
    static const char* const DEVICES[] = {"con", "prn", "aux", "nul"};
    for (const char* device : DEVICES)
        if (lower == device) return true;
    return lower.size() == 4 && (lower.rfind("com", 0) == 0 || lower.rfind("lpt", 0) == 0) && lower[3] >= '0' &&
           lower[3] <= '9';
}

std::string editor_file_name(const std::string& name)
{
    std::string stem;
    for (char c : name) {
        if (stem.size() >= EDITOR_FILE_STEM_MAX) break;
        if (isalnum((unsigned char)c) && (unsigned char)c < 128) stem += c;
        else if ((c == ' ' || c == '-' || c == '_') && !stem.empty() && stem.back() != '-') stem += '-';
    }
    while (!stem.empty() && stem.back() == '-') stem.pop_back();
    if (stem.empty()) stem = "level";
    if (windows_device(stem)) stem = "level-" + stem;
    return stem + ".txt";
}

std::string editor_keep_path(const std::string& folder, const std::string& name)
{
    std::string file = editor_file_name(name);
    std::string stem = file.substr(0, file.size() - 4);
    fs::path dir = path_from_utf8(folder);
    for (int n = 1; n <= 99; n++) {
        fs::path path = dir / path_from_utf8(n == 1 ? file : stem + "-" + std::to_string(n) + ".txt");
        std::error_code error;
        if (!fs::exists(fs::symlink_status(path, error))) return path_to_utf8(path);
    }
    return "";
}
