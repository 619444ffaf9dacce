// The Windows clipboard, for the replay codes a player copies.
#pragma once

#include <string>

void win32_clipboard_set(const char* text);
std::string win32_clipboard_get();
