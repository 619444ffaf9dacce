// Key names for scripts, for the settings file and for people.
#include "core/keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns key codes and commands into names and back by searching small tables, with one set of
// spellings for scripts ("escape") and another for people ("Esc"). Matching is exact, except that
// key_code_named takes a single letter in either case. A name that matches nothing gives KEY_NONE
// from the script lookup, KEYCMD_COUNT from the command lookup and 0 from key_code_named.
uint8_t key_named(const char* name)
{
    struct Named {
        const char* name;
        uint8_t code;
    };
    static const Named NAMES[] = {
        {"escape", KEY_ESCAPE}, {"enter", KEY_ENTER}, {"space", KEY_SPACE}, {"backspace", KEY_BACKSPACE},
        {"left", KEY_LEFT},     {"up", KEY_UP},       {"right", KEY_RIGHT}, {"down", KEY_DOWN},
    };
    if (!name) return KEY_NONE;
    for (const Named& named : NAMES)
        if (strcmp(name, named.name) == 0) return named.code;
    return KEY_NONE;
}

// Indexed by KeyCommand, so the order must follow the enum. One name too few would still build and
// leave a null pointer for strcmp.
static const char* const COMMAND_NAMES[KEYCMD_COUNT] = {
    "up", "left", "down", "right", "undo", "redo", "hint", "restart", "menu", "mute", "window", "copy",
};

const char* key_command_name(KeyCommand command)
{
    return command < KEYCMD_COUNT ? COMMAND_NAMES[command] : "";
}

KeyCommand key_command_named(const char* name)
{
    for (int i = 0; i < KEYCMD_COUNT; i++)
        if (name && strcmp(name, COMMAND_NAMES[i]) == 0) return (KeyCommand)i;
    return KEYCMD_COUNT;
}

struct KeyName {
    uint8_t code;
    const char* name;
};
static const KeyName KEY_NAMES[] = {
    {KEY_ENTER, "Enter"}, {KEY_SPACE, "Space"}, {KEY_TAB, "Tab"},     {KEY_BACKSPACE, "Bksp"},
    {KEY_LEFT, "Left"},   {KEY_UP, "Up"},       {KEY_RIGHT, "Right"}, {KEY_DOWN, "Down"},
    {KEY_ESCAPE, "Esc"},  {KEY_SHIFT, "Shift"}, {KEY_CONTROL, "Ctrl"},
};

std::string key_code_name(uint8_t code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, (char)code);
    // Lower-case letters are not key codes: 112 is 'p' as a character but F1 here. 116 gives 116 -
    // 112 + 1, "F5".
    if (code >= KEY_F1 && code < KEY_F1 + 12) {
        char name[4];
        snprintf(name, sizeof name, "F%d", code - KEY_F1 + 1);
        return name;
    }
    for (const KeyName& named : KEY_NAMES)
        if (named.code == code) return named.name;
    return std::to_string(code);
}

uint8_t key_code_named(const std::string& name)
{
    if (name.size() == 1) {
        uint8_t code = key_of_letter(name[0]);
        return code == KEY_NONE ? 0 : code;
    }
    // A lone "F" was taken above as the letter key. "F5" gives 112 + 5 - 1 = 116; "F13" is
    // refused.
    if (name.size() <= 3 && name[0] == 'F' && name.find_first_not_of("0123456789", 1) == std::string::npos) {
        int number = atoi(name.c_str() + 1);
        if (number >= 1 && number <= 12) return (uint8_t)(KEY_F1 + number - 1);
        return 0;
    }
    for (const KeyName& named : KEY_NAMES)
        if (name == named.name) return named.code;
    if (!name.empty() && name.size() <= 3 && name.find_first_not_of("0123456789") == std::string::npos) {
        int code = atoi(name.c_str());
        // Three digits at most cannot overflow atoi, and the range keeps 256 to 999 from wrapping
        // in the cast.
        if (code >= 1 && code <= 254) return (uint8_t)code;
    }
    return 0;
}
