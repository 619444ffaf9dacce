// Keys in a page, by where they sit on the keyboard.
#include "platform/web/web_keys.h"

#include "core/keys.h"

#include <cstring>

uint8_t web_virtual_key(const char* code)
{
    if (!code) return 0;
    size_t length = strlen(code);
    // "KeyA".."KeyZ" and "Digit0".."Digit9" name the key by where it sits on a
    // US keyboard, whatever the layout types there.
    uint8_t key = KEY_NONE;
    if (length == 4 && strncmp(code, "Key", 3) == 0) key = key_of_letter(code[3]);
    if (length == 6 && strncmp(code, "Digit", 5) == 0) key = key_of_letter(code[5]);
    if (key != KEY_NONE) return key;
    // The function keys are left to the browser (F5 reloads, F11 is its own
    // full screen, F12 its tools): the game has no use for them in a page.
    struct Named {
        const char* code;
        uint8_t key;
    };
    static const Named NAMED[] = {
        {"Escape", KEY_ESCAPE},       {"Enter", KEY_ENTER},          {"NumpadEnter", KEY_ENTER},
        {"Space", KEY_SPACE},         {"Backspace", KEY_BACKSPACE},  {"Tab", KEY_TAB},
        {"ArrowLeft", KEY_LEFT},      {"ArrowUp", KEY_UP},           {"ArrowRight", KEY_RIGHT},
        {"ArrowDown", KEY_DOWN},      {"ShiftLeft", KEY_SHIFT},      {"ShiftRight", KEY_SHIFT},
        {"ControlLeft", KEY_CONTROL}, {"ControlRight", KEY_CONTROL},
    };
    for (const Named& named : NAMED)
        if (strcmp(named.code, code) == 0) return named.key;
    return 0;
}
