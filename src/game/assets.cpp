// The game's asset set; filled and emptied by the course of the game.
#include "game/assets.h"

GameAssets game_assets = {};
