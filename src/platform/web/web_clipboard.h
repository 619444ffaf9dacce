// The system clipboard from a page, for the codes a player copies and pastes:
// what the game copies is written there too, and what it pastes is read from
// there when the browser allows it (it may ask the player first), else from
// what the game itself copied last.
#pragma once

#include <string>

void web_clipboard_set(const char* text);
std::string web_clipboard_get();
