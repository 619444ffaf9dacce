// Letter keys by place for movement, by label for the rest.
#include "platform/keyboard.h"

#include <cctype>

static bool movement_letter(uint32_t c) { return c == 'w' || c == 'a' || c == 's' || c == 'd'; }
static bool latin_letter(uint32_t c) { return c >= 'a' && c <= 'z'; }
static uint8_t upper(uint32_t c) { return (uint8_t)(c - 'a' + 'A'); }

uint8_t keyboard_letter_code(char position, uint32_t label)
{
    uint32_t place = latin_letter((uint32_t)position) ? (uint32_t)position : 0;
    if (place && movement_letter(place)) return upper(place);
    if (latin_letter(label)) {
        if (!movement_letter(label)) return upper(label);
        // A w, a, s or d out of the movement place (AZERTY's W is QWERTY's Z):
        // the letter of its place, so it never moves and still has a code.
        return place ? upper(place) : 0;
    }
    // A layout of another script types no Latin letter at all: its keys go by
    // place, as its own system's shortcuts do. Punctuation stays punctuation.
    if (label > 127 && place) return upper(place);
    return 0;
}

void keyboard_key_labels(char out[6], uint32_t (*typed_at)(char place))
{
    const char places[5] = {'w', 'a', 's', 'd', 'z'};
    for (int i = 0; i < 5; i++) {
        uint32_t c = typed_at(places[i]);
        out[i] = (char)(c > ' ' && c < 127 ? toupper((int)c) : upper((uint32_t)places[i]));
    }
    out[5] = '\0';
}
