// The clipboard through SDL: UTF-8 in and out.
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

void sdl_clipboard_set(const char* text) { SDL_SetClipboardText(text ? text : ""); }

std::string sdl_clipboard_get()
{
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}
