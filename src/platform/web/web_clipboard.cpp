// The clipboard through the browser's asynchronous clipboard interface.
#include "platform/web/web_clipboard.h"

#include <emscripten.h>

// What the game copied last: what it pastes where the browser reads nothing.
static std::string copied;

// clang-format off
EM_JS(void, page_clipboard_write, (const char* text), {
    // Refused without a word (no permission, or no clipboard interface): the
    // game keeps its own copy.
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
});

EM_ASYNC_JS(int, page_clipboard_read, (char* out, int size), {
    // The text is kept between the two calls: the first says its length, the
    // second copies it out.
    if (size === 0) {
        Module.velmoraPasted = null;
        try {
            if (navigator.clipboard && navigator.clipboard.readText)
                Module.velmoraPasted = await navigator.clipboard.readText();
        } catch (error) {
            Module.velmoraPasted = null;
        }
        return Module.velmoraPasted === null ? -1 : lengthBytesUTF8(Module.velmoraPasted);
    }
    stringToUTF8(Module.velmoraPasted, out, size);
    return size;
});
// clang-format on

void web_clipboard_set(const char* text)
{
    copied = text ? text : "";
    page_clipboard_write(copied.c_str());
}

std::string web_clipboard_get()
{
    int length = page_clipboard_read(nullptr, 0);
    if (length < 0) return copied;
    std::string text((size_t)length + 1, '\0');
    page_clipboard_read(text.data(), length + 1);
    text.resize((size_t)length);
    return text;
}
