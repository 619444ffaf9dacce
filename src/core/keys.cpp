// Key names for scripts.
#include "core/keys.h"

#include <cstring>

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
