// Keys by place and label on Windows.
#include "platform/win32/win32_keys.h"

#include "core/keys.h"
#include "platform/keyboard.h"


// Scancode set 1 of the letter places on a US keyboard, by letter.
static const uint8_t LETTER_SCANCODES[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // a..m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // n..z
};

// The letter at a scancode's place, 0 for none. Extended scancodes in the same
// range are media keys (0x20 with the extended flag is Mute), never letters.
static char letter_place(UINT scancode, bool extended)
{
    if (extended) return 0;
    for (int i = 0; i < 26; i++)
        if (LETTER_SCANCODES[i] == scancode) return (char)('a' + i);
    return 0;
}

// What the layout types on the key with this virtual-key code, lower case; 0
// for none (letter keys' codes are their letters on every Latin layout).
static uint32_t typed_label(UINT virtual_key)
{
    if (virtual_key >= 'A' && virtual_key <= 'Z') return virtual_key - 'A' + 'a';
    UINT c = MapVirtualKeyA(virtual_key, MAPVK_VK_TO_CHAR) & 0x7FFF;  // the top bit marks a dead key
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

static uint8_t game_key(UINT virtual_key, UINT scancode, bool extended)
{
    char place = letter_place(scancode, extended);
    if (place || (virtual_key >= 'A' && virtual_key <= 'Z')) return keyboard_letter_code(place, typed_label(virtual_key));
    return (uint8_t)(virtual_key & 0xFF);
}

uint8_t win32_game_key(WPARAM virtual_key, LPARAM flags)
{
    UINT scancode = (UINT)((flags >> 16) & 0xFF);
    bool extended = (flags >> 24) & 1;
    return game_key((UINT)virtual_key, scancode, extended);
}

uint8_t win32_key_for_char(char c)
{
    SHORT scan = VkKeyScanA(c);
    if (scan == -1) return KEY_NONE;
    UINT virtual_key = (UINT)(scan & 0xFF);
    UINT scancode = MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC);
    uint8_t code = game_key(virtual_key, scancode, false);
    return code ? code : (uint8_t)KEY_NONE;
}

static uint32_t typed_at(char place)
{
    UINT virtual_key = MapVirtualKeyA(LETTER_SCANCODES[place - 'a'], MAPVK_VSC_TO_VK);
    return virtual_key ? MapVirtualKeyA(virtual_key, MAPVK_VK_TO_CHAR) & 0x7FFF : 0;
}

void win32_key_labels(char out[6]) { keyboard_key_labels(out, typed_at); }
