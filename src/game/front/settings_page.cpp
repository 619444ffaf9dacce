// The settings page's lines and what taking them does.
#include "game/front/settings_page.h"

#include "core/clock.h"
#include "core/input.h"
#include "core/engine.h"
#include "core/platform.h"
#include "core/settings.h"
#include "game/front/contrast.h"
#include "game/front/controls.h"
#include "game/front/key_hints.h"

namespace {

enum Switch { SW_SOUND, SW_SCREEN, SW_CONTRAST, SW_CALM, SW_PRESS, SW_COUNT };

// What the page holds between frames: the command awaiting its key, and the
// last thing it had to say.
struct PageState {
    int awaiting = -1;
    std::string said;
};
PageState page;

const char* on_off(bool value) { return value ? "on" : "off"; }

// The page's order: the switches, a line per command, Reset keys, Back.
constexpr size_t FIRST_KEY_LINE = SW_COUNT;
constexpr size_t RESET_LINE = FIRST_KEY_LINE + KEYCMD_COUNT;
constexpr size_t BACK_LINE = RESET_LINE + 1;

void note_switch(const char* name, bool value)
{
    game_note((std::string("setting ") + name + (value ? " yes" : " no")).c_str());
}

void turn(bool* value, const char* name)
{
    *value = !*value;
    settings_save();
    note_switch(name, *value);
}

}  // namespace

std::vector<SettingsPageLine> settings_page_lines()
{
    const Settings& s = engine.settings;
    std::vector<SettingsPageLine> lines = {
        {"Sound", on_off(!s.muted), true},
        {"Screen", s.windowed ? "window" : "full", true},
        {"High contrast", on_off(s.high_contrast), true},
        {"Calm motion", on_off(s.calm_motion), true},
        {"Move on press", on_off(s.move_on_press), true},
    };
    for (int command = 0; command < KEYCMD_COUNT; command++) {
        std::string value = page.awaiting == command ? "?" : key_hints_key_label(settings_command_key((KeyCommand)command));
        std::string what = key_command_name((KeyCommand)command);
        what[0] = (char)(what[0] - 'a' + 'A');
        lines.push_back({what, value, true});
    }
    lines.push_back({"Reset keys", "", true});
    lines.push_back({"Back", "", true});
    if (page.awaiting >= 0)
        lines.push_back({std::string("Press a key for ") + key_command_name((KeyCommand)page.awaiting), "", false});
    else if (!page.said.empty())
        lines.push_back({page.said, "", false});
    return lines;
}

size_t settings_page_back_line() { return BACK_LINE; }

// The key released in this pass, if any; with chosen_by_confirm, the pass is
// the one whose confirming key chose the line, and that key is not taken.
static bool take_released(bool chosen_by_confirm)
{
    if (page.awaiting < 0) return false;
    uint8_t code = 0;
    for (int c = 1; c < 255 && !code; c++) {
        if (!key_released((uint8_t)c)) continue;
        if (chosen_by_confirm && (controls_key_holder((uint8_t)c) == KEYCMD_MENU || controls_key_kept((uint8_t)c)))
            continue;
        code = (uint8_t)c;
    }
    if (!code) return false;
    KeyCommand command = (KeyCommand)page.awaiting;
    page.awaiting = -1;
    std::string label = key_hints_key_label(code);
    KeyCommand holder = controls_key_holder(code);
    if (holder == command) {
        // Its own key, or one it keeps: nothing changes.
        page.said.clear();
        return true;
    }
    if (holder != KEYCMD_COUNT || controls_key_kept(code)) {
        page.said = label + " is " + (holder != KEYCMD_COUNT ? key_command_name(holder) : "the game's") + "'s key";
        game_note(("key refused " + key_code_name(code) + " " +
                   (holder != KEYCMD_COUNT ? key_command_name(holder) : "kept"))
                      .c_str());
        return true;
    }
    // The game's own key chosen again is kept as no choice at all.
    engine.settings.keys[command] = code == settings_own_key(command) ? 0 : code;
    settings_save();
    page.said = std::string(key_command_name(command)) + " is on " + label;
    game_note(("key " + std::string(key_command_name(command)) + " " + key_code_name(code)).c_str());
    return true;
}

bool settings_page_take(size_t line)
{
    Settings& s = engine.settings;
    page.said.clear();
    switch (line) {
    case SW_SOUND: sound_toggle_mute(); return false;
    case SW_SCREEN: turn(&s.windowed, "windowed"); return false;
    case SW_CONTRAST:
        turn(&s.high_contrast, "high_contrast");
        contrast_apply();
        return false;
    case SW_CALM: turn(&s.calm_motion, "calm_motion"); return false;
    case SW_PRESS: turn(&s.move_on_press, "move_on_press"); return false;
    default: break;
    }
    if (line >= FIRST_KEY_LINE && line < RESET_LINE) {
        page.awaiting = (int)(line - FIRST_KEY_LINE);
        // A key let go together with the one that chose the line (in the same
        // pass, as quick hands or a busy machine give them) is the key chosen.
        take_released(true);
        return false;
    }
    if (line == RESET_LINE) {
        for (uint8_t& key : s.keys) key = 0;
        settings_save();
        page.said = "Keys as they were";
        game_note("keys reset");
        return false;
    }
    return true;
}

bool settings_page_taking_key() { return page.awaiting >= 0; }

bool settings_page_take_key() { return take_released(false); }

void settings_page_leave()
{
    page = PageState{};
}
