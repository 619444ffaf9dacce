// The headless host's keys: the names a script gives them.
#include "platform/headless/headless.h"

#include "core/keys.h"
#include "core/platform.h"

#include <cctype>
#include <cstdlib>

// Tries a script's key name as a named key first, then as a lone letter in either case; a name
// that matches nothing gives -1.
int headless_key_code(const char* name)
{
    if (!name || !*name) return -1;
    uint8_t named = key_named(name);
    if (named != KEY_NONE) return named;
    if (name[1] == '\0' && isalpha((unsigned char)name[0])) {
        uint8_t code = key_for_char((char)tolower((unsigned char)name[0]));
        return code == KEY_NONE ? -1 : code;
    }
    char* end = nullptr;
    long code = strtol(name, &end, 10);
    // "65x" stops at the x and is refused, not read as 65.
    if (*end == '\0' && code >= 1 && code <= 255) return (int)code;
    if (name[1] == '\0' && isdigit((unsigned char)name[0])) return name[0];
    return -1;
}
