// What the game exports for hosts.
#include "scene/curtain.h"
#include "game/board/tags.h"
#include "game/host_api.h"
#include "game/state.h"

#include "core/input.h"
#include "core/platform.h"
#include "core/pool.h"
#include "core/settings.h"
#include "game/front/editor.h"
#include "game/front/flow.h"
#include "game/board/heart.h"
#include "game/front/controls.h"
#include "game/front/key_hints.h"
#include "game/front/settings_page.h"
#include "game/board/level.h"
#include "game/front/menu.h"
#include "game/front/play_code.h"
#include "game/front/replay.h"
#include "rules/code.h"
#include "game/board/referee.h"
#include "game/board/repair.h"

#include <vector>
#include "graphics/renderer.h"
#include "graphics/screen.h"

// R starts the lifetime again (the level restarts, undo takes it back); M
// mutes; a window key the player chose in place of F11 asks the host for the
// other of full screen and a window (the host takes F11 itself).
static void game_frame_keys()
{
    // The awaited key belongs to the settings page: without this return, pressing the restart key
    // there would also restart the level.
    if (settings_page_taking_key()) return;
    // A name being typed takes the letters; Escape leaves a tried level.
    if (editor_typing()) return;
    if (editor_trying() && key_released(KEY_ESCAPE)) editor_back_from_try();
    if (controls_released(KEYCMD_RESTART)) {
        engine.quit_requested = true;
        engine.restart_requested = true;
    }
    if (controls_released(KEYCMD_MUTE)) sound_toggle_mute();
    // With F11 as the command's key this branch stays out, since the host already acts on it and a
    // second turn here would cancel the first.
    if (settings_command_key(KEYCMD_WINDOW) != KEY_F11 && controls_released(KEYCMD_WINDOW)) {
        engine.settings.windowed = !engine.settings.windowed;
        settings_save();
    }
}

LifetimeHooks game_lifetime_hooks()
{
    // The hooks are matched by position, so their order must follow the fields of LifetimeHooks;
    // two of the same signature could be swapped without an error.
    return LifetimeHooks{game_load,       game_unload,       view_update,          renderer_init,
                         renderer_clear,  renderer_shutdown, screen_frame_changes, game_frame_keys};
}

bool game_halves_still() { return hearts_still(); }

bool game_at_rest()
{
    // The count is tested first because game_halves_still is also true for a board with no halves
    // at all.
    if (entity_count(TAG_HEART) != 2 || entity_find(TAG_CURTAIN) || entity_find(TAG_REPAIR)) return false;
    return game_halves_still();
}

void game_start_at_level(uint8_t level)
{
    // The number is stored as given, with no range check. Clearing first_start also makes
    // game_first_start_done answer true from here on, even if no intro has run.
    game.level = level;
    game.first_start = false;
    game.menu_shown = false;
}

bool game_start_replay(const char* code, std::string* why)
{
    Replay replay;
    std::string reason;
    // A null code is checked as an empty one. The game's state is touched only after the check
    // passes, so a refused replay leaves the next start as it was; why is written on refusal alone
    // and may be null.
    if (!replay_check(code ? code : "", replay, reason)) {
        if (why) *why = reason;
        return false;
    }
    game_start_at_level(replay.level);
    replay_begin(replay);
    return true;
}

bool game_start_level_code(const char* code, std::string* why)
{
    CodeCheck check = play_code_check(code ? code : "", "");
    if (!check.playable) {
        if (why) *why = check.why;
        return false;
    }
    // A level code carries no number of the game's own levels, so the start is set to level 1
    // before the checked code is handed over.
    game_start_at_level(1);
    play_code_begin(check);
    return true;
}

bool game_start_link(const char* fragment, std::string* why, std::string* line)
{
    std::string asked = fragment ? fragment : "";
    // Only one leading '#' is dropped: "#level=ABC" becomes "level=ABC", and substr(6) leaves
    // "ABC" as the code.
    if (!asked.empty() && asked[0] == '#') asked.erase(0, 1);
    std::string reason, words;
    bool started = false;
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test; a "level=" further in does not count.
    if (asked.rfind("level=", 0) == 0) {
        CodeCheck check = play_code_check(asked.substr(6), "The link holds no code");
        if (check.playable) {
            game_start_at_level(1);
            play_code_begin(check);
            started = true;
        }
        reason = check.why;
        words = check.line;
    } else if (asked.rfind("replay=", 0) == 0) {
        std::string code = asked.substr(7);
        Replay replay;
        CodeFault fault = CodeFault::none;
        // Parsed here first to learn the kind of fault, which game_start_replay does not report. A
        // code that parses can still be refused there, for its level or its moves.
        if (!replay_parse(code, replay, reason, &fault)) {
            words = fault == CodeFault::other_kind ? "That is a level code" : code_fault_line(fault);
        } else {
            started = game_start_replay(code.c_str(), &reason);
            // Chosen by range and used only if the start failed: with 30 levels, a replay of level
            // 31 gives "No such level in the game", one of level 30 the other line.
            words = replay.level >= 1 && replay.level <= level_count() ? "Its moves do not win"
                                                                   : "No such level in the game";
        }
    } else {
        reason = "the address asks for no level or replay";
        words = "The link asks for nothing";
    }
    if (!started) {
        // The note and why carry the detailed reason, line the short words for the player; both
        // pointers may be null and stay unwritten on success.
        game_note(("link refused: " + reason).c_str());
        if (why) *why = reason;
        if (line) *line = words;
    }
    return started;
}

bool game_first_start_done() { return !game.first_start; }

// Places that are missing or cannot be drawn fall back one by one: "ab" gives "ABSDZ", and null
// gives back "WASDZ".
void game_set_key_labels(const char* labels) { key_hints_set_labels(labels); }

void game_set_escape_word(const char* word)
{
    key_hints_set_escape(word);
}
