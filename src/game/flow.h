// The course of the game: what a lifetime loads and which scene it opens with.
#pragma once

// Load the game's pictures and font and add the first scene to the pool.
void game_load();
// Free what game_load loaded and delete the progress file.
void game_unload();
