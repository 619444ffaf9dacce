// The menu of a returning player.
#include "game/front/menu.h"
#include "game/state.h"

#include "core/clock.h"
#include "core/platform.h"
#include "core/pool.h"
#include "game/assets.h"
#include "game/front/attempt.h"
#include "game/front/card.h"
#include "game/front/controls.h"
#include "game/front/flow.h"
#include "game/board/history.h"
#include "game/front/key_hints.h"
#include "game/board/level.h"
#include "game/front/own_levels.h"
#include "game/front/play_code.h"
#include "game/front/progress.h"
#include "game/front/replay.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "scene/title.h"
#include "scene/transition.h"

#include <cstdlib>
#include <string>

// The board's window, where the lines go: 110 pixels wide around x = 0.
static constexpr float LINE_PITCH = 12.0f;
static constexpr float WINDOW_MIDDLE_Y = -11.0f;
static constexpr float BAR_LEFT = -52.0f, BAR_RIGHT = 52.0f;
static constexpr uint32_t BAR_COLOUR = 0xFF6A3443;     // plum
static constexpr uint32_t MARKER_COLOUR = 0xFF5AC4F4;  // gold
static const char* const MOVE_CUE = "assets/sounds/move.wav";


// The attempt Continue resumes, read when the main page is built.

// The player's own levels as the page lists them.

// Every level won.
static bool game_finished() { return game.progress.best[PROGRESS_LEVELS] > 0 && game.progress.reached >= PROGRESS_LEVELS; }

// The whole game's best moves against the pars.
static std::string totals_text()
{
    uint32_t moves = 0, par = 0;
    for (uint8_t level = 1; level <= PROGRESS_LEVELS; level++) {
        moves += game.progress.best[level];
        par += par_read(level);
    }
    return "Moves " + std::to_string(moves) + ", par " + std::to_string(par);
}

// Level 1 for a player who has reached none yet (who came in by a code).
static uint8_t continue_level()
{
    if (game.menu.has_kept) return game.menu.kept.level;
    return game.progress.reached > 0 ? game.progress.reached : 1;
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

static std::string number_text(uint32_t value)
{
    char buffer[8];
    return card_number_text(value, true, buffer);
}

static void build_page(Menu* menu, MenuPage page)
{
    free_lines(menu);
    menu->page = page;
    switch (page) {
    case MenuPage::Main:
        game.menu.has_kept = attempt_load(game.menu.kept);
        // A player who has finished the game goes on to any level they like.
        if (!game.menu.has_kept && game_finished())
            add_line(menu, {{"Levels: all won", 0}}, true);
        else
            add_line(menu, {{"Continue: level " + std::to_string(continue_level()), 0}}, true);
        add_line(menu, {{"Choose a level", 0}}, true);
        add_line(menu, {{"New game", 0}}, true);
        add_line(menu, {{"Watch a replay", 0}}, true);
        add_line(menu, {{"Help", 0}}, true);
        add_line(menu, {{"Play a code", 0}}, true);
        add_line(menu, {{"Your levels", 0}}, true);
        // Why the clipboard's text could not be watched or played, until the
        // page is left.
        if (!game.menu.replay_notice.empty()) add_line(menu, {{game.menu.replay_notice, 0}}, false);
        else if (game_finished()) add_line(menu, {{totals_text(), 0}}, false);
        break;
    case MenuPage::Levels:
        add_line(menu, {{"Level", -28}, {"Par", 10}, {"Best", 34}}, false);
        for (int level = 1; level <= game.progress.reached; level++)
            add_line(menu, {{std::to_string(level), -28}, {number_text(par_read((uint8_t)level)), 10},
                            {number_text(game.progress.best[level]), 34}},
                     true);
        add_line(menu, {{"Back", 0}}, true);
        break;
    case MenuPage::Help: {
        // Every key of the game, as this keyboard labels it.
        const char* labels = key_hints_labels();
        std::string wasd(labels, 4), z(1, labels[4]);
        const std::pair<std::string, const char*> KEYS[] = {
            {"Arrows " + wasd, "move"}, {z + " U Bksp", "undo"}, {"Y", "redo"},       {"H", "hint"},
            {"R", "restart"},           {"Enter", "menu"},        {"M", "sound"},      {"F11", "window"},
            {"C", "copy code"},         {"Esc", key_hints_escape_word()},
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
    case MenuPage::Confirm:
        add_line(menu, {{"Forget your progress?", 0}}, false);
        add_line(menu, {{"No, keep it", 0}}, true);
        add_line(menu, {{"Yes, start over", 0}}, true);
        break;
    }
    menu->selected = 0;
    while (menu->selected < menu->lines.size() && !menu->lines[menu->selected].choosable) menu->selected++;
    // The levels page opens on the furthest level.
    if (page == MenuPage::Levels) menu->selected = game.progress.reached;
}

// The level the left card shows for the chosen line.
static uint8_t pointed_level(const Menu* menu)
{
    if (menu->page == MenuPage::Levels && menu->selected >= 1 && menu->selected <= game.progress.reached)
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

// The level code in the clipboard, played as a level of the player's own;
// false, with the notice saying why, when it is none the game can play.
static bool play_code()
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

static void menu_new_game()
{
    game.level = 0;
    leave_menu("");
    attempt_forget();
    progress_forget();
    intro_start();
}

static void step_selection(Menu* menu, int step)
{
    int count = (int)menu->lines.size();
    int at = menu->selected;
    for (int tries = 0; tries < count; tries++) {
        at = (at + step + count) % count;
        if (menu->lines[(size_t)at].choosable) break;
    }
    if (at != menu->selected) sound_play(MOVE_CUE);
    menu->selected = (uint8_t)at;
}

static void note_page(const Menu* menu)
{
    static const char* const NAMES[] = {"main", "levels", "confirm", "help", "yours"};
    game_note((std::string("menu ") + NAMES[(int)menu->page] + " " + std::to_string(menu->selected)).c_str());
}

// Returns false once the menu has handed over to another scene.
static bool take(Menu* menu)
{
    switch (menu->page) {
    case MenuPage::Main:
        if (menu->selected == 0 && !game.menu.has_kept && game_finished()) {
            build_page(menu, MenuPage::Levels);
            break;
        }
        if (menu->selected == 0) {
            if (game.menu.has_kept) {
                leave_menu("menu level " + std::to_string(game.menu.kept.level));
                level_resume(game.menu.kept);
            } else {
                menu_leave_to_level(continue_level());
            }
            return false;
        }
        if (menu->selected == 4 || menu->selected == 6) {
            game.menu.replay_notice.clear();
            build_page(menu, menu->selected == 4 ? MenuPage::Help : MenuPage::Yours);
            break;
        }
        if (menu->selected == 5) {
            if (play_code()) return false;
            build_page(menu, MenuPage::Main);
            menu->selected = 5;
            game.menu.replay_notice.clear();
            break;
        }
        if (menu->selected == 3) {
            if (watch_replay()) return false;
            build_page(menu, MenuPage::Main);
            menu->selected = 3;
            game.menu.replay_notice.clear();
            break;
        }
        game.menu.replay_notice.clear();
        build_page(menu, menu->selected == 1 ? MenuPage::Levels : MenuPage::Confirm);
        break;
    case MenuPage::Levels:
        if (menu->selected >= 1 && menu->selected <= game.progress.reached) {
            menu_leave_to_level(menu->selected);
            return false;
        }
        build_page(menu, MenuPage::Main);
        break;
    case MenuPage::Help:
        build_page(menu, MenuPage::Main);
        menu->selected = 4;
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
        build_page(menu, MenuPage::Main);
        menu->selected = 6;
        break;
    case MenuPage::Confirm:
        if (menu->selected == 2) {
            menu_new_game();
            return false;
        }
        build_page(menu, MenuPage::Main);
        menu->selected = 2;
        break;
    }
    return true;
}

void menu_start()
{
    game.menu_shown = true;
    entity_destroy_all();
    game_note("menu");
    screen_add();
    card_show_level(game.progress.reached, false);
    // The frame's controls card is whole here too, and the mute mark honest.
    frame_add();
    title_add(game.assets.font, "''Velmora''", Vec3{0.0f, 56.0f, 0.0f});
    Menu* menu = new Menu{};
    build_page(menu, MenuPage::Main);
    entity_add(menu, TAG_MENU, menu_update, menu_draw, menu_free, nullptr);
    transition_add(nullptr, true);
    note_page(menu);
}

void menu_update(void* object)
{
    Menu* menu = (Menu*)object;
    replay_copy_if_asked();
    uint8_t before_selected = menu->selected;
    MenuPage before_page = menu->page;
    Command command = controls_menu_command();
    if (command == CMD_CONFIRM) {
        if (!take(menu)) return;
    } else if (command == CMD_UP) {
        step_selection(menu, -1);
    } else if (command == CMD_DOWN) {
        step_selection(menu, 1);
    } else if ((command == CMD_LEFT || command == CMD_BACK) && menu->page != MenuPage::Main) {
        MenuPage from = menu->page;
        build_page(menu, MenuPage::Main);
        menu->selected = from == MenuPage::Levels ? 1 : from == MenuPage::Help ? 4 : from == MenuPage::Yours ? 6 : 2;
    }
    if (menu->page != before_page || menu->selected != before_selected) note_page(menu);
    show_level_on_card(pointed_level(menu));
}

// The help page holds more lines than the others, closer together.
static float pitch_of(const Menu* menu) { return menu->page == MenuPage::Help ? 10.0f : LINE_PITCH; }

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

void menu_draw(void* object)
{
    const Menu* menu = (const Menu*)object;
    float count = (float)menu->lines.size(), pitch = pitch_of(menu);
    float top = WINDOW_MIDDLE_Y + count * pitch / 2.0f;
    for (size_t i = 0; i < menu->lines.size(); i++) {
        const MenuLine& line = menu->lines[i];
        float line_top = top - (float)i * pitch;
        if (i == menu->selected) {
            draw_bar(line_top, pitch);
            draw_markers(line_top);
        }
        for (size_t c = 0; c < line.cells.size(); c++) {
            const Canvas* cell = line.cells[c];
            // The cell's top row on line_top - 1.
            float x = line.centres[c];
            float y = line_top - 1.0f - (float)(cell->height >> 1);
            draw_image(cell, Vec3{x, y, 0.0f});
        }
    }
}

void menu_free(void* object)
{
    Menu* menu = (Menu*)object;
    entity_remove(menu);
    free_lines(menu);
    delete menu;
    // The card speaks of the level being played again.
    game.card_shows_moves = true;
}
