// The system clipboard through SDL, for the replay codes a player copies.
#pragma once

#include <string>

void sdl_clipboard_set(const char* text);
std::string sdl_clipboard_get();
