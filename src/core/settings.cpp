// The settings file: "velmora settings 2", then one "name value" line each.
#include "core/settings.h"
#include "core/engine.h"

#include "core/files.h"
#include "core/platform.h"

#include <filesystem>
#include <vector>
#include <system_error>

namespace fs = std::filesystem;


// Loads the player's settings into engine.settings at start and writes them back as text after a
// change. settings_init has to run first: it sets settings_file and unreadable, and settings_save
// writes nothing while the path is empty or the flag is set. Reading goes through settings_parse
// and writing through settings_text, so the two must agree on every name. The key lookups read
// engine.settings and fall back on the game's own keys.
static std::string settings_file;
// The file is there but could not be read, or could not be set aside: the
// changes of this run are not written over it.
static bool unreadable = false;

std::string settings_default_path() { return user_file(SETTINGS_FILE_NAME); }

static const char* yes_no(bool value) { return value ? "yes" : "no"; }

// Every switch is written, even at its default, so untouched settings give seven lines: the head
// and six switches. A name written here that settings_parse does not know would make the next
// start refuse the whole file.
std::string settings_text(const Settings& values)
{
    std::string text = "velmora settings " + std::to_string(SETTINGS_VERSION) + "\n";
    text += std::string("muted ") + yes_no(values.muted) + "\n";
    text += std::string("windowed ") + yes_no(values.windowed) + "\n";
    text += std::string("run_timer ") + yes_no(values.run_timer) + "\n";
    text += std::string("high_contrast ") + yes_no(values.high_contrast) + "\n";
    text += std::string("calm_motion ") + yes_no(values.calm_motion) + "\n";
    text += std::string("move_on_press ") + yes_no(values.move_on_press) + "\n";
    // Only the keys the player changed: the game's own keys follow the layout.
    for (int command = 0; command < KEYCMD_COUNT; command++)
        if (values.keys[command])
            text += std::string("key ") + key_command_name((KeyCommand)command) + " " +
                    key_code_name(values.keys[command]) + "\n";
    return text;
}

// All or nothing: one unknown name or bad value refuses the whole text, and *values is written
// only at the very end, so a refused text leaves it untouched. When a name comes twice, the later
// line wins.
bool settings_parse(const std::string& text, Settings* values, bool* newer)
{
    if (newer) *newer = false;
    std::vector<std::string> lines = text_lines(text);
    if (lines.empty()) return false;
    const std::string head = "velmora settings ";
    if (lines[0].compare(0, head.size(), head) != 0) return false;
    std::string number = lines[0].substr(head.size());
    // Digits only, and at most nine of them, so that atoi cannot overflow an int. "12" passes and
    // is then reported as newer; "2b" is refused here with *newer still false.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return false;
    int version = atoi(number.c_str());
    if (version > SETTINGS_VERSION) {
        if (newer) *newer = true;
        return false;
    }
    if (version < 1) return false;
    // Starts from the defaults, so a setting the text does not name keeps its default.
    Settings read;
    for (size_t index = 1; index < lines.size(); index++) {
        const std::string& line = lines[index];
        if (line.empty()) continue;
        size_t space = line.find(' ');
        if (space == std::string::npos) return false;
        // The value is all that follows the first space: "key undo Q" gives "key" and "undo Q". A
        // second space in "muted  yes" would stay in the value and be refused.
        std::string name = line.substr(0, space), value = line.substr(space + 1);
        // In a version 1 text a key line falls through to the yes/no test and is refused there.
        if (name == "key" && version >= 2) {
            // "key undo Q": a command and the name of its key.
            size_t second = value.find(' ');
            if (second == std::string::npos) return false;
            KeyCommand command = key_command_named(value.substr(0, second).c_str());
            uint8_t code = key_code_named(value.substr(second + 1));
            // Code 0 stands for "no choice" in keys, so it cannot be stored as one; Escape is not
            // accepted for any command.
            if (command == KEYCMD_COUNT || code == 0 || code == KEY_ESCAPE) return false;
            read.keys[command] = code;
            continue;
        }
        if (value != "yes" && value != "no") return false;
        bool on = value == "yes";
        if (name == "muted") read.muted = on;
        else if (name == "windowed") read.windowed = on;
        else if (name == "run_timer") read.run_timer = on;
        else if (version >= 2 && name == "high_contrast") read.high_contrast = on;
        else if (version >= 2 && name == "calm_motion") read.calm_motion = on;
        else if (version >= 2 && name == "move_on_press") read.move_on_press = on;
        else return false;
    }
    *values = read;
    return true;
}

void settings_init(const std::string& path)
{
    // The defaults go in before anything is read, so each early return below leaves them in force.
    engine.settings = Settings{};
    settings_file = path;
    unreadable = false;
    if (path.empty()) return;
    FileRead file = file_read_bounded(path.c_str(), SETTINGS_FILE_LIMIT);
    if (file.status == FileReadStatus::missing) return;  // no file yet: the defaults
    if (file.status == FileReadStatus::unreadable) {
        // Says nothing of what it holds: left as it is, never written over.
        unreadable = true;
        warning((file_read_problem(file, "the settings file", path.c_str()) +
                 "; it is left as it is, the defaults are used, and changes are not written over it")
                    .c_str());
        return;
    }
    bool newer = false;
    Settings read;
    // An oversized file is never parsed, and newer then stays false.
    if (file.status == FileReadStatus::ok && settings_parse(file.bytes, &read, &newer)) {
        engine.settings = read;
        return;
    }
    std::string why = file.status == FileReadStatus::too_large
                          ? " is " + std::to_string(file.size) + " bytes, far more than a settings file holds"
                      : newer ? " is from a newer version"
                              : " is not a settings file";
    std::string aside, aside_why;
    bool set_aside = file_set_aside(path, &aside, &aside_why);
    // A file that stays where it is is not written over either.
    unreadable = !set_aside;
    std::string message = "the settings file " + path + why + "; " +
                          (set_aside ? "set aside as " + aside : "it is left as it is (" + aside_why + ")") +
                          ", and the defaults are used";
    warning(message.c_str());
}

void settings_save()
{
    if (settings_file.empty() || unreadable) return;
    std::error_code error;
    fs::path path = path_from_utf8(settings_file);
    // The error is not looked at: if the folder is still missing, the write below fails and gives
    // the warning.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    std::string text = settings_text(engine.settings);
    if (!file_replace(text.data(), text.size(), settings_file.c_str(), ".new"))
        warning(("cannot write the settings file " + settings_file + "; the game goes on").c_str());
}

// key_of_letter serves the keys that go by place, key_for_char those that go by label.
// KEYCMD_COUNT, or a value outside the list, ends at KEY_NONE.
uint8_t settings_own_key(KeyCommand command)
{
    switch (command) {
    case KEYCMD_UP: return key_of_letter('w');
    case KEYCMD_LEFT: return key_of_letter('a');
    case KEYCMD_DOWN: return key_of_letter('s');
    case KEYCMD_RIGHT: return key_of_letter('d');
    case KEYCMD_UNDO: return key_of_letter('z');
    case KEYCMD_REDO: return key_for_char('y');
    case KEYCMD_HINT: return key_for_char('h');
    case KEYCMD_RESTART: return key_for_char('r');
    case KEYCMD_MENU: return KEY_ENTER;
    case KEYCMD_MUTE: return key_for_char('m');
    case KEYCMD_WINDOW: return KEY_F11;
    case KEYCMD_COPY: return key_for_char('c');
    case KEYCMD_COUNT: break;
    }
    return KEY_NONE;
}

uint8_t settings_command_key(KeyCommand command)
{
    // KEYCMD_COUNT is one past the end of keys, so this check must come before the lookup.
    if (command >= KEYCMD_COUNT) return KEY_NONE;
    uint8_t chosen = engine.settings.keys[command];
    return chosen ? chosen : settings_own_key(command);
}

// The setting is flipped first, and the lines after it test the new value. It holds for this run
// even when the save writes nothing.
void sound_toggle_mute()
{
    engine.settings.muted = !engine.settings.muted;
    if (engine.settings.muted) platform().sound_stop();
    settings_save();
    game_note(engine.settings.muted ? "muted" : "unmuted");
}
