// What a host may ask of the game, and all it may change: the table of
// functions a lifetime calls above core, whether the board is at rest, and
// where the next lifetime starts. A host includes this header and no other
// header of the game's pieces, and never writes the game's variables itself.
#pragma once

#include "core/engine.h"

#include <cstdint>
#include <string>

// The game's content and the renderer, for game_set_hooks: every host hands
// this table to core before its first lifetime.
LifetimeHooks game_lifetime_hooks();

// No heart piece is gliding (also true when none is on the board).
bool game_halves_still();
// Both halves on the board and still, and no curtain or repair under way: the
// moment a player would take for the next move.
bool game_at_rest();

// The next lifetime starts at level n (1-based) with no intro, as a restart
// does once the intro has been played.
void game_start_at_level(uint8_t level);
// The next lifetime plays a replay code on its level (from the data folder,
// the working directory by then), then shows the menu. False, with why in one
// line, for a code the game cannot play: cut or altered, of another version,
// for a level the game does not have, or moves that do not win it.
bool game_start_replay(const char* code, std::string* why);

// The next lifetime plays a level code (a level of a player's own), then shows
// the menu. False, with why in one line, for a code that is cut or altered, of
// another version, or of a level that cannot be won.
bool game_start_level_code(const char* code, std::string* why);

// What a page's address asks for after its '#' (the '#' may lead):
// "level=CODE" plays a level code as game_start_level_code does, "replay=CODE"
// a replay as game_start_replay does. False for an address that asks for
// neither or a code the game cannot play, noted as "link refused: why", with
// why in one line and the few words a page shows the player in line.
bool game_start_link(const char* fragment, std::string* why, std::string* line);

// The intro has been played (or skipped); restarts then go straight to the
// current level.
bool game_first_start_done();

// Names the keys in the W, A, S, D and Z places as the player's layout labels
// them ("ZQSDW" on AZERTY), for the controls card; "WASDZ" until a host says.
void game_set_key_labels(const char* labels);

// What Escape does on this host, for the controls card's line "Esc: quit":
// "quit" until a host says ("pause" in a web page).
void game_set_escape_word(const char* word);
