// Keys under SDL in the game's codes: letters by place and by label, the rest
// by SDL's keycode.
#include "platform/sdl/sdl_keys.h"

#include "core/keys.h"
#include "platform/keyboard.h"

#include <cctype>

uint8_t sdl_virtual_key(SDL_Keycode key)
{
    // SDL's keycode of a character key is the character the layout types, so
    // a letter's code is its upper case whatever key carries it.
    if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9')) return key_of_letter((char)key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return (uint8_t)(KEY_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_RETURN: return KEY_ENTER;
    case SDLK_SPACE: return KEY_SPACE;
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_UP: return KEY_UP;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KEY_CONTROL;
    default: return 0;
    }
}

// The letter at a key's place on a US keyboard, 0 for a key in no letter place.
static char letter_place(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return (char)('a' + (scancode - SDL_SCANCODE_A));
    return 0;
}

// SDL's keycode of a character key is the character its layout types there
// (a code point; SDLK_SCANCODE_MASK set for keys that type none).
static uint32_t typed_label(SDL_Keycode key)
{
    if (key & SDLK_SCANCODE_MASK) return 0;
    uint32_t c = (uint32_t)key;
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

static uint8_t game_key(SDL_Scancode scancode, SDL_Keycode key)
{
    char place = letter_place(scancode);
    uint32_t label = typed_label(key);
    bool letter_label = (label >= 'a' && label <= 'z') || label > 127;
    if (place || letter_label) return keyboard_letter_code(place, label);
    return sdl_virtual_key(key);
}

uint8_t sdl_game_key(const SDL_Keysym& key) { return game_key(key.scancode, key.sym); }

uint8_t sdl_key_for_char(char c)
{
    SDL_Keycode key = (SDL_Keycode)(unsigned char)tolower((unsigned char)c);
    SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return KEY_NONE;
    uint8_t code = game_key(scancode, key);
    return code ? code : (uint8_t)KEY_NONE;
}

// A keycode with SDLK_SCANCODE_MASK set is no character, and reads as none.
static uint32_t typed_at(char place)
{
    return (uint32_t)SDL_GetKeyFromScancode((SDL_Scancode)(SDL_SCANCODE_A + (place - 'a')));
}

void sdl_key_labels(char out[6]) { keyboard_key_labels(out, typed_at); }
