// The menu of a returning player.
#include "game/front/menu.h"
#include "game/state.h"

#include "core/clock.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/settings.h"
#include "game/assets.h"
#include "game/cues.h"
#include "game/front/attempt.h"
#include "game/front/card.h"
#include "game/front/controls.h"
#include "game/front/explain.h"
#include "game/front/editor.h"
#include "game/front/flow.h"
#include "game/board/history.h"
#include "game/front/key_hints.h"
#include "game/board/level.h"
#include "game/front/own_levels.h"
#include "game/front/play_code.h"
#include "game/front/progress.h"
#include "game/front/replay.h"
#include "game/front/settings_page.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "scene/title.h"
#include "scene/curtain.h"

#include "core/files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>

// The board's window, where the lines go: 110 pixels wide around x = 0.
static constexpr float LINE_PITCH = 12.0f;
static constexpr float WINDOW_HEIGHT = 110.0f;
static constexpr float WINDOW_MIDDLE_Y = -11.0f;
static constexpr float BAR_LEFT = -52.0f, BAR_RIGHT = 52.0f;
// A page of more lines shows this many around the chosen one.
static constexpr size_t LINES_SHOWN = 8;
static const char* const MENU_TITLE = "''Velmora''";
static constexpr uint32_t BAR_COLOUR = 0xFF6A3443;     // plum
static constexpr uint32_t MARKER_COLOUR = 0xFF5AC4F4;  // gold


// Every level there is, open from the start (for trying them out).
static bool all_levels_open() { return env_utf8("VELMORA_ALL_LEVELS") == "1"; }

// The furthest level the player has come to: the furthest reached, within the
// first set until the game is finished, and at least the first of the next set
// once it is.
static uint8_t furthest_reached()
{
    uint8_t first_set = level_set_last(1), furthest = game.progress.reached;
    if (!progress_finished()) return std::min(furthest, first_set);
    return std::min<uint8_t>(std::max<uint8_t>(furthest, (uint8_t)(first_set + 1)), level_count());
}

// The furthest level level choice offers.
static uint8_t furthest_open() { return all_levels_open() ? level_count() : furthest_reached(); }

// The whole game's records: the best moves against the pars, then the best
// times added up (none while a level has no time) and the marks earned.
static std::string totals_moves_text()
{
    uint32_t moves = 0, par = 0;
    for (uint8_t level = 1; level <= progress_levels(); level++) {
        moves += progress_level(game.progress, level).best;
        par += par_read(level);
    }
    return "Moves " + std::to_string(moves) + ", par " + std::to_string(par);
}

static std::string totals_time_text()
{
    uint64_t time = 0;
    bool all_timed = true;
    unsigned marks = 0;
    for (uint8_t level = 1; level <= progress_levels(); level++) {
        const LevelStats& r = progress_level(game.progress, level);
        time += r.time_ms;
        all_timed = all_timed && r.time_ms > 0;
        marks += (unsigned)r.par + (unsigned)r.clean + (unsigned)r.unaided;
    }
    std::string shown = all_timed ? progress_time_text(time > PROGRESS_TIME_LIMIT ? PROGRESS_TIME_LIMIT : (uint32_t)time) : "-";
    return "Time " + shown + ", marks " + std::to_string(marks) + "/" + std::to_string(3 * progress_levels());
}

// Level 1 for a player who has reached none yet (who came in by a code).
static uint8_t continue_level()
{
    if (game.menu.has_kept) return game.menu.kept.level;
    return std::max<uint8_t>(1, furthest_reached());
}

static Canvas* render_text(const char* text)
{
    Canvas* canvas = canvas_new(font_measure(game.assets.font, text));
    font_render(game.assets.font, text, canvas);
    return canvas;
}

static void add_line(Menu* menu, std::initializer_list<std::pair<std::string, float>> cells, bool choosable)
{
    MenuLine line;
    for (const auto& [text, centre] : cells) {
        line.cells.push_back(render_text(text.c_str()));
        line.centres.push_back(centre);
    }
    line.choosable = choosable;
    menu->lines.push_back(std::move(line));
}

static void free_lines(Menu* menu)
{
    for (MenuLine& line : menu->lines)
        for (Canvas* cell : line.cells) canvas_free(cell);
    menu->lines.clear();
}

// What each thing of the board does, as its first explanation in a level
// says it: its picture, and beside it its words in two rows at the most.
static void add_board_lines(Menu* menu)
{
    constexpr float PICTURE_AT = -46.0f, WORDS_LEFT = -38.0f;
    constexpr uint32_t WORDS_WIDTH = 92;
    for (Lesson lesson : LESSONS)
        for (const LessonPart& part : lesson_text(lesson).parts) {
            Canvas* words = explain_words(part.help_words ? part.help_words : part.words, WORDS_WIDTH, 10, false);
            if (!words) continue;
            MenuLine line;
            line.cells = {lesson_picture(part), words};
            line.centres = {PICTURE_AT, WORDS_LEFT + (float)(words->width >> 1)};
            line.choosable = false;
            line.rows = (uint8_t)((words->height + 9) / 10);
            menu->lines.push_back(std::move(line));
        }
}

static std::string number_text(uint32_t value)
{
    char buffer[8];
    return card_number_text(value, true, buffer);
}

// A line of the main page: its text, and what taking it does. take returns
// true once the menu has handed over to another scene; it may open another
// page of the menu instead, or leave a notice and stay.
struct MainLine {
    std::string (*text)();
    bool (*take)(Menu* menu);
};
static std::span<const MainLine> main_lines();
static void build_levels_page(Menu* menu);

static void build_page(Menu* menu, MenuPage page)
{
    free_lines(menu);
    menu->page = page;
    switch (page) {
    case MenuPage::Main:
        game.menu.has_kept = attempt_load(game.menu.kept);
        for (const MainLine& line : main_lines()) add_line(menu, {{line.text(), 0}}, true);
        // Why the clipboard's text could not be used, until the page is left.
        if (!game.menu.replay_notice.empty()) add_line(menu, {{game.menu.replay_notice, 0}}, false);
        else if (progress_finished()) {
            add_line(menu, {{totals_moves_text(), 0}}, false);
            add_line(menu, {{totals_time_text(), 0}}, false);
        }
        break;
    case MenuPage::Levels:
        build_levels_page(menu);
        break;
    case MenuPage::Help: {
        // Every key of the game, as this keyboard labels it, the player's
        // own choices by their names.
        auto key = [](KeyCommand command) { return key_hints_key_label(settings_command_key(command)); };
        const std::pair<std::string, const char*> KEYS[] = {
            {"Arrows " + key_hints_move_label(), "move"},
            {key(KEYCMD_UNDO) + " U Bksp", "undo"},
            {key(KEYCMD_REDO), "redo"},
            {key(KEYCMD_HINT), "hint"},
            {key(KEYCMD_RESTART), "restart"},
            {key(KEYCMD_MENU) + " Space", "menu"},
            {key(KEYCMD_MUTE), "sound"},
            {key(KEYCMD_WINDOW), "window"},
            {key(KEYCMD_COPY), "copy code"},
            {"Esc", key_hints_escape_word()},
        };
        for (const auto& [keys, what] : KEYS) add_line(menu, {{keys, -24}, {what, 30}}, false);
        add_line(menu, {{"Back", -24}, {"Board >", 24}}, true);
        break;
    }
    case MenuPage::HelpBoard:
        add_board_lines(menu);
        add_line(menu, {{"Back", -24}, {"Editor >", 24}}, true);
        break;
    case MenuPage::HelpEditor: {
        // The keys of "Make a level", named as on the Help page.
        auto key = [](KeyCommand command) { return key_hints_key_label(settings_command_key(command)); };
        auto own = [](char letter) { return editor_own_key(letter).empty() ? "-" : editor_own_key(letter); };
        const std::pair<std::string, const char*> KEYS[] = {
            {"Arrows " + key_hints_move_label(), "move"},
            {"Space " + key(KEYCMD_HINT), "put"},
            {"Tab Enter", "next tile"},
            {"1-9 0", "a tile"},
            {own('e'), "erase"},
            {key(KEYCMD_UNDO) + " U Bksp", "undo"},
            {key(KEYCMD_REDO), "redo"},
            {own('t'), "try it"},
            {own('k'), "keep"},
            {key(KEYCMD_COPY), "copy code"},
            {"Esc", "menu"},
        };
        for (const auto& [keys, what] : KEYS) add_line(menu, {{keys, -24}, {what, 30}}, false);
        add_line(menu, {{"Back", 0}}, true);
        break;
    }
    case MenuPage::Yours:
        game.menu.yours = own_levels_list();
        game_note(("your levels " + std::to_string(game.menu.yours.size()) + " in " + levels_dir()).c_str());
        if (game.menu.yours.empty()) add_line(menu, {{"None in your folder", 0}}, false);
        for (const OwnLevel& own : game.menu.yours) {
            if (own.playable)
                add_line(menu, {{own.name.substr(0, 13), -12}, {number_text(own.par), 36}}, true);
            else
                add_line(menu, {{own.name.substr(0, 7), -34}, {own.reason, 19}}, false);
        }
        add_line(menu, {{"Back", 0}}, true);
        break;
    case MenuPage::Settings:
        for (const SettingsPageLine& line : settings_page_lines()) {
            if (line.value.empty()) add_line(menu, {{line.what, 0}}, line.choosable);
            else add_line(menu, {{line.what, -18}, {line.value, 36}}, line.choosable);
        }
        break;
    case MenuPage::Confirm:
        add_line(menu, {{"Forget your progress?", 0}}, false);
        add_line(menu, {{"No, keep it", 0}}, true);
        add_line(menu, {{"Yes, start over", 0}}, true);
        break;
    }
    menu->selected = 0;
    while (menu->selected < menu->lines.size() && !menu->lines[menu->selected].choosable) menu->selected++;
    // The levels page opens on the furthest level the player has come to.
    if (page == MenuPage::Levels)
        menu->selected = std::max<uint8_t>(1, std::min(furthest_reached(), furthest_open()));
}

// The level choice: a line a level reached, with its number and title, its
// best against its par and its marks as the letters P, C and U, gold when
// earned. A page longer than the window scrolls with the choice.
static constexpr float NUMBER_RIGHT = -38.0f, TITLE_LEFT = -35.0f, TITLE_RIGHT = 0.0f;
static constexpr float SCORE_RIGHT = 27.0f, MARKS_LEFT = 29.0f;
static constexpr uint32_t MARK_UNEARNED = 0xFF6E4E5Au;

static float width_of(const Canvas* cell) { return cell ? (float)cell->width : 0.0f; }

static void put_cell(MenuLine& line, Canvas* cell, float left)
{
    line.cells.push_back(cell);
    line.centres.push_back(left + (float)(cell->width >> 1));
}

static void tint(Canvas* cell, uint32_t ink)
{
    for (uint32_t i = 0; i < cell->pixel_count; i++)
        if (cell->pixels[i] >> 24) cell->pixels[i] = ink;
}

// The title cut to fit between left and right, a dot where it was cut.
static Canvas* title_cell(std::string title, float room)
{
    Canvas* cell = render_text(title.c_str());
    while (width_of(cell) > room && title.size() > 1) {
        canvas_free(cell);
        title.pop_back();
        while (!title.empty() && title.back() == ' ') title.pop_back();
        cell = render_text((title + ".").c_str());
        if (width_of(cell) <= room) break;
    }
    return cell;
}

// Pictures of text side by side in one cell, freed once placed.
static Canvas* side_by_side(const std::vector<Canvas*>& parts)
{
    uint32_t width = 0, height = 0;
    for (const Canvas* part : parts) {
        width += part->width;
        height = std::max(height, part->height);
    }
    Canvas* cell = canvas_new(size_make(width, height));
    float x = 0;
    for (Canvas* part : parts) {
        canvas_blit(cell, part, Rect{0, 0, (float)part->width, (float)part->height}, Vec2{x, 0});
        x += (float)part->width;
        canvas_free(part);
    }
    return cell;
}

// The letters of the marks, gold as they are earned (all gold in the header).
static Canvas* marks_cell(const LevelStats& r, bool header)
{
    const char* letters[3] = {"P", "C", "U"};
    bool earned[3] = {r.par, r.clean, r.unaided};
    std::vector<Canvas*> parts;
    for (int i = 0; i < 3; i++) {
        parts.push_back(render_text(letters[i]));
        if (!header) tint(parts.back(), earned[i] ? CARD_GOLD : MARK_UNEARNED);
    }
    return side_by_side(parts);
}

// "P par C clean U no hint", the letters gold as the earned marks are.
static Canvas* legend_cell()
{
    const std::pair<const char*, bool> PARTS[] = {{"P", true},  {" par ", false},  {"C", true},
                                                 {" clean ", false}, {"U", true}, {" no hint", false}};
    std::vector<Canvas*> parts;
    for (const auto& [text, gold] : PARTS) {
        parts.push_back(render_text(text));
        if (gold) tint(parts.back(), CARD_GOLD);
    }
    return side_by_side(parts);
}

static void build_levels_page(Menu* menu)
{
    MenuLine header;
    Canvas* level = render_text("Level");
    put_cell(header, level, NUMBER_RIGHT - 8.0f);
    Canvas* score = render_text("Best/Par");
    put_cell(header, score, SCORE_RIGHT - width_of(score));
    put_cell(header, marks_cell(LevelStats{}, true), MARKS_LEFT);
    header.choosable = false;
    menu->lines.push_back(std::move(header));
    for (uint8_t n = 1; n <= furthest_open(); n++) {
        const LevelStats& r = progress_level(game.progress, n);
        MenuLine line;
        Canvas* number = render_text(std::to_string(n).c_str());
        put_cell(line, number, NUMBER_RIGHT - width_of(number));
        std::string title = level_title(n);
        if (!title.empty()) put_cell(line, title_cell(title, TITLE_RIGHT - TITLE_LEFT), TITLE_LEFT);
        Canvas* numbers = render_text((number_text(r.best) + "/" + number_text(par_read(n))).c_str());
        put_cell(line, numbers, SCORE_RIGHT - width_of(numbers));
        put_cell(line, marks_cell(r, false), MARKS_LEFT);
        line.choosable = true;
        menu->lines.push_back(std::move(line));
    }
    add_line(menu, {{"Back", 0}}, true);
    // What the letters stand for, where the window has room for it.
    Canvas* legend = legend_cell();
    if (width_of(legend) <= BAR_RIGHT - BAR_LEFT) {
        MenuLine line;
        line.cells.push_back(legend);
        line.centres.push_back(0);
        line.choosable = false;
        menu->lines.push_back(std::move(line));
    } else {
        canvas_free(legend);
    }
}

// The level the left card shows for the chosen line.
static uint8_t pointed_level(const Menu* menu)
{
    if (menu->page == MenuPage::Levels && menu->selected >= 1 && menu->selected <= furthest_open())
        return menu->selected;
    return game.progress.reached;
}

static void show_level_on_card(uint8_t level)
{
    if (level != game.card_level) card_show_level(level, false);
}

// The menu hands over to a level, a replay or a new game: the first start is
// over, the menu down, and no history is carried in. Notes what it starts.
static void leave_menu(const std::string& note)
{
    game.first_start = false;
    game.menu_shown = false;
    history_reset();
    if (!note.empty()) game_note(note.c_str());
}

static void menu_leave_to_level(uint8_t level)
{
    game.level = level;
    attempt_forget();
    leave_menu("menu level " + std::to_string(level));
    level_start();
}

// The code in the clipboard, played on its level; false, with the notice
// set, when it is none the game can play.
static bool watch_replay()
{
    Replay replay;
    std::string why;
    if (!replay_check(clipboard_get(), replay, why)) {
        game.menu.replay_notice = "No replay in the clipboard";
        game_note(("replay refused: " + why).c_str());
        return false;
    }
    leave_menu("menu replay " + std::to_string(replay.level));
    replay_begin(replay);
    level_start();
    return true;
}

static void menu_new_game()
{
    game.level = 0;
    leave_menu("");
    attempt_forget();
    progress_forget();
    intro_start();
}

// Every level there is won and no attempt kept: the first line offers them all.
static bool all_won_none_kept() { return !game.menu.has_kept && progress_won_up_to(level_count()); }

static std::string continue_text()
{
    // A player who has finished the game goes on to any level they like.
    if (all_won_none_kept()) return "Levels: all won";
    return "Continue: level " + std::to_string(continue_level());
}

static bool take_continue(Menu* menu)
{
    if (all_won_none_kept()) {
        build_page(menu, MenuPage::Levels);
        return false;
    }
    if (game.menu.has_kept) {
        leave_menu("menu level " + std::to_string(game.menu.kept.level));
        level_resume(game.menu.kept);
    } else {
        menu_leave_to_level(continue_level());
    }
    return true;
}

// A line that opens a page of the menu.
template <MenuPage PAGE>
static bool open_page(Menu* menu)
{
    build_page(menu, PAGE);
    return false;
}

static bool take_watch_replay(Menu*) { return watch_replay(); }

// The level code in the clipboard, played; false, with the notice set, when
// it is none the game can play.
static bool take_play_code(Menu*)
{
    CodeCheck check = play_code_check(clipboard_get(), "No level code copied");
    if (!check.playable) {
        game.menu.replay_notice = check.line;
        game_note(("code refused: " + check.why).c_str());
        return false;
    }
    leave_menu("menu code");
    play_code_begin(check);
    level_start();
    return true;
}

static bool take_make_a_level(Menu*)
{
    editor_start();
    return true;
}

static std::span<const MainLine> main_lines()
{
    static const MainLine LINES[] = {
        {continue_text, take_continue},
        {[] { return std::string("Choose a level"); }, open_page<MenuPage::Levels>},
        {[] { return std::string("New game"); }, open_page<MenuPage::Confirm>},
        {[] { return std::string("Watch a replay"); }, take_watch_replay},
        {[] { return std::string("Help"); }, open_page<MenuPage::Help>},
        {[] { return std::string("Your levels"); }, open_page<MenuPage::Yours>},
        {[] { return std::string("Make a level"); }, take_make_a_level},
        {[] { return std::string("Play a code"); }, take_play_code},
        {[] { return std::string("Settings"); }, open_page<MenuPage::Settings>},
    };
    return LINES;
}

// Back from a page to the main page, on the line that opened it.
static void back_to_main(Menu* menu)
{
    if (menu->page == MenuPage::Settings) settings_page_leave();
    uint8_t line = menu->opened_from;
    build_page(menu, MenuPage::Main);
    menu->selected = line;
}

static void step_selection(Menu* menu, int step)
{
    int count = (int)menu->lines.size();
    int at = menu->selected;
    for (int tries = 0; tries < count; tries++) {
        at = (at + step + count) % count;
        if (menu->lines[(size_t)at].choosable) break;
    }
    if (at != menu->selected) cue_play(SoundCue::Move);
    menu->selected = (uint8_t)at;
}

static void note_page(const Menu* menu)
{
    static const char* const NAMES[] = {"main",       "levels",   "confirm",    "help", "yours",
                                        "help board", "settings", "help editor"};
    game_note((std::string("menu ") + NAMES[(int)menu->page] + " " + std::to_string(menu->selected)).c_str());
}

// Back a page of Help, on the line that goes on to the page left.
static void back_to_help(Menu* menu, MenuPage page = MenuPage::Help)
{
    build_page(menu, page);
    menu->selected = (uint8_t)(menu->lines.size() - 1);
}

// Returns false once the menu has handed over to another scene.
static bool take(Menu* menu)
{
    switch (menu->page) {
    case MenuPage::Main: {
        uint8_t chosen = menu->selected;
        if (chosen >= main_lines().size()) break;
        if (main_lines()[chosen].take(menu)) return false;
        // A line that could not start shows the main page again, on that line
        // (with the notice saying why, once); one that opened a page is where
        // going back from that page returns.
        if (menu->page == MenuPage::Main) {
            build_page(menu, MenuPage::Main);
            menu->selected = chosen;
        } else {
            menu->opened_from = chosen;
        }
        game.menu.replay_notice.clear();
        break;
    }
    case MenuPage::Levels:
        if (menu->selected >= 1 && menu->selected <= furthest_open()) {
            menu_leave_to_level(menu->selected);
            return false;
        }
        back_to_main(menu);
        break;
    case MenuPage::Help:
        back_to_main(menu);
        break;
    case MenuPage::HelpBoard:
        back_to_help(menu);
        break;
    case MenuPage::HelpEditor:
        back_to_help(menu, MenuPage::HelpBoard);
        break;
    case MenuPage::Yours:
        if (menu->selected < game.menu.yours.size() && game.menu.yours[menu->selected].playable) {
            const OwnLevel& own = game.menu.yours[menu->selected];
            leave_menu("menu your level " + own.file);
            game.level = 1;
            level_use_own(own.level, own.par);
            level_start();
            return false;
        }
        back_to_main(menu);
        break;
    case MenuPage::Settings: {
        size_t line = menu->selected;
        if (settings_page_take(line)) {
            back_to_main(menu);
            break;
        }
        // The page anew with the change, the choice where it was.
        build_page(menu, MenuPage::Settings);
        menu->selected = (uint8_t)line;
        break;
    }
    case MenuPage::Confirm:
        if (menu->selected == 2) {
            menu_new_game();
            return false;
        }
        back_to_main(menu);
        break;
    }
    return true;
}

void menu_start()
{
    game.menu_shown = true;
    editor_closed();
    entity_destroy_all();
    game_note("menu");
    screen_add();
    card_show_level(game.progress.reached, false);
    // The frame's controls card is whole here too, with the menu's keys, and
    // the mute mark honest.
    key_hints_show(key_hints_menu_keys());
    frame_add();
    title_add(game.assets.font, MENU_TITLE, Vec3{0.0f, 56.0f, 0.0f});
    Menu* menu = new Menu{};
    menu->title = MENU_TITLE;
    menu->opened_ms = engine.last_update_ms;
    build_page(menu, MenuPage::Main);
    entity_add(menu, TAG_MENU, menu_update, menu_draw, menu_free);
    curtain_add(nullptr, true);
    note_page(menu);
}

// Level choice names the chosen level on the title's ribbon; every other page
// the game.
static void show_title(Menu* menu)
{
    bool on_level = menu->page == MenuPage::Levels && menu->selected >= 1 && menu->selected <= furthest_open();
    std::string title = on_level ? level_title_text(menu->selected) : MENU_TITLE;
    if (title == menu->title) return;
    if (Title* shown = (Title*)entity_find(TAG_TITLE)) title_free(shown);
    title_add(game.assets.font, title.c_str(), Vec3{0.0f, 56.0f, 0.0f});
    menu->title = title;
}

void menu_update(void* object)
{
    Menu* menu = (Menu*)object;
    // The key that opened the menu (the one that ended the ending) is not
    // taken again by it in the same update pass.
    if (engine.last_update_ms == menu->opened_ms) return;
    replay_copy_if_asked();
    uint8_t before_selected = menu->selected;
    MenuPage before_page = menu->page;
    if (menu->page == MenuPage::Settings && settings_page_taking_key()) {
        // The key released is the one the player chose, not a command.
        if (settings_page_take_key()) {
            uint8_t line = menu->selected;
            build_page(menu, MenuPage::Settings);
            menu->selected = line;
        }
        return;
    }
    Command command = controls_menu_command();
    if (command == CMD_CONFIRM) {
        if (!take(menu)) return;
    } else if (command == CMD_UP) {
        step_selection(menu, -1);
    } else if (command == CMD_DOWN) {
        step_selection(menu, 1);
    } else if (command == CMD_RIGHT && menu->page == MenuPage::Help) {
        build_page(menu, MenuPage::HelpBoard);
    } else if ((command == CMD_LEFT || command == CMD_BACK) && menu->page == MenuPage::HelpBoard) {
        back_to_help(menu);
    } else if (command == CMD_RIGHT && menu->page == MenuPage::HelpBoard) {
        build_page(menu, MenuPage::HelpEditor);
    } else if ((command == CMD_LEFT || command == CMD_BACK) && menu->page == MenuPage::HelpEditor) {
        back_to_help(menu, MenuPage::HelpBoard);
    } else if ((command == CMD_LEFT || command == CMD_BACK) && menu->page != MenuPage::Main) {
        back_to_main(menu);
    }
    if (menu->page != before_page || menu->selected != before_selected) note_page(menu);
    show_level_on_card(pointed_level(menu));
    show_title(menu);
    // A page at rest changes only with a key.
    if (command == CMD_NONE) frame_due_never();
}

// A page of more lines than the window holds at the usual pitch sets them
// closer together.
static float pitch_of(size_t shown)
{
    if (shown == 0) return LINE_PITCH;
    return std::min(LINE_PITCH, std::floor(WINDOW_HEIGHT / (float)shown));
}

static void draw_bar(float top, float pitch)
{
    for (float y = top; y > top - pitch + 1; y--)
        for (float x = BAR_LEFT; x < BAR_RIGHT; x++) screen_plot(Vec3{x, y, -1.0f}, BAR_COLOUR);
}

// A small arrow at each end of the chosen line, so the choice reads without
// colour.
static void draw_markers(float top)
{
    float middle = top - 5.0f;
    for (int i = 0; i < 3; i++)
        for (int d = -i; d <= i; d++) {
            screen_plot(Vec3{BAR_LEFT + 5.0f - (float)i, middle + (float)d, 0.0f}, MARKER_COLOUR);
            screen_plot(Vec3{BAR_RIGHT - 6.0f + (float)i, middle + (float)d, 0.0f}, MARKER_COLOUR);
        }
}

// A small gold arrow in the middle, pointing up or down, its tip on row y.
static void draw_more_arrow(float y, bool up)
{
    for (int i = 0; i < 3; i++)
        for (int d = -i; d <= i; d++) screen_plot(Vec3{(float)d, up ? y - (float)i : y + (float)i, 0.0f}, MARKER_COLOUR);
}

// A line of the menu with its top row on line_top: the bar and the arrows at
// its ends when it is the chosen one, then its texts and pictures.
static void draw_line(const Menu* menu, size_t i, float line_top, float pitch)
{
    const MenuLine& line = menu->lines[i];
    if (i == menu->selected) {
        draw_bar(line_top, pitch);
        draw_markers(line_top);
    }
    for (size_t c = 0; c < line.cells.size(); c++) {
        const Canvas* cell = line.cells[c];
        // The cell's top row on line_top - 1.
        float x = line.centres[c];
        float y = line_top - 1.0f - (float)(cell->height >> 1);
        // A picture beside words of two rows sits between them.
        if (line.rows > 1 && cell->height < pitch) y -= (float)(line.rows - 1) * pitch / 2.0f;
        draw_image(cell, Vec3{x, y, 0.0f});
    }
}

void menu_draw(void* object)
{
    const Menu* menu = (const Menu*)object;
    // A long page scrolls: the lines around the chosen one, with an arrow on
    // the side where more are hidden. A last line that cannot be chosen (what
    // the page has to say) stays at the foot.
    size_t count = menu->lines.size(), list = count, shown = count, first = 0;
    bool pinned = false;
    bool scrolls = menu->page == MenuPage::Levels || menu->page == MenuPage::Settings;
    if (scrolls && count > LINES_SHOWN) {
        pinned = !menu->lines.back().choosable;
        list = pinned ? count - 1 : count;
        shown = pinned ? LINES_SHOWN - 1 : LINES_SHOWN;
        size_t before = shown / 2;
        first = menu->selected > before ? menu->selected - before : 0;
        first = std::min(first, list - shown);
    }
    // A line may take more than one row of the pitch.
    size_t rows = pinned ? menu->lines.back().rows : 0;
    for (size_t i = first; i < first + shown; i++) rows += menu->lines[i].rows;
    float pitch = pitch_of(rows);
    float top = WINDOW_MIDDLE_Y + (float)rows * pitch / 2.0f;
    if (first > 0) draw_more_arrow(top + 4.0f, true);
    if (first + shown < list) draw_more_arrow(top - (float)rows * pitch - 3.0f, false);
    float line_top = top + pitch;
    for (size_t i = first; i < first + shown; i++) {
        line_top -= (float)(i == first ? 1 : menu->lines[i - 1].rows) * pitch;
        draw_line(menu, i, line_top, pitch);
    }
    if (pinned) draw_line(menu, count - 1, line_top - (float)menu->lines[first + shown - 1].rows * pitch, pitch);
}

void menu_free(void* object)
{
    Menu* menu = (Menu*)object;
    entity_remove(menu);
    free_lines(menu);
    delete menu;
    // The card speaks of the level being played again, the controls card of
    // its keys.
    game.card_shows_moves = true;
    key_hints_show(key_hints_level_keys());
}
