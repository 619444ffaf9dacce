// The course of the game. A lifetime has no content yet: the scenes are added
// here once the game's pieces exist.
#include "game/flow.h"

void game_load() {}
void game_unload() {}
