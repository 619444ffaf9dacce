// The controls card on the right of the frame, drawn by the game itself: one
// line for each key of the scene on show (a level's keys in a level, the
// menu's in the menu, an editor's in the editor), each named as the player's
// keyboard labels it ("ZQSD: move" on AZERTY), a key the player chose by its
// own name, and "Esc: quit" saying what Escape does on the host ("Esc: pause"
// in a web page, which has nothing to quit to).
#pragma once

#include "core/keys.h"

#include <cstdint>
#include <string>
#include <vector>

// The controls card is centred at x = 90 below its top edge at y = 44, 110
// pixels tall (world coordinates, y upwards).
constexpr float CARD_CENTRE_X = 90.0f;
constexpr float CARD_TOP = 44.0f;
constexpr float CARD_HEIGHT = 110.0f;
// The first line's top is this far below the card's top.
constexpr float CARD_FIRST_LINE_GAP = 4.0f;
// Half the width of the card's inside, around CARD_CENTRE_X.
constexpr float CARD_HALF_WIDTH = 27.0f;

// One line of the card: the keys of a command in gold, then what they do.
struct CardKey {
    enum Kind : uint8_t {
        Command,  // the key of `command` in force
        Moves,    // the four move keys in force, "WASD"
        Escape,   // Esc, with the host's word for what it does
        Label,    // `label` as it is: a scene's key the game does not bind
    };
    Kind kind;
    KeyCommand command;
    std::string label;
    std::string words;  // ": move"
};

// The keys of a level of the game, and of the menu.
std::vector<CardKey> key_hints_level_keys();
std::vector<CardKey> key_hints_menu_keys();
// The card shows these from now on, until a scene gives its own; a level's
// keys until any scene says.
void key_hints_show(const std::vector<CardKey>& keys);
// The card's lines now, "WASD: move" and so on, in order.
std::vector<std::string> key_hints_card_lines();
// The card's line at a world point (a tap on it): its place among the keys
// shown, or -1 for none.
int key_hints_line_at(float x, float y);
// The rows of the card's line: the world y of its top row and of the first
// row below its pitch; false for no such line.
bool key_hints_line_span(size_t line, float& top, float& bottom);

// The labels of the keys in the W, A, S, D and Z places, in that order, as the
// host's layout names them; anything the font cannot draw keeps its letter.
void key_hints_set_labels(const char* labels);
// Those labels now, "WASDZ" until a host says.
const char* key_hints_labels();
// A key's name as this keyboard labels it: the W A S D and Z places by the
// host's labels, a letter by its letter, another key by its name ("F11").
std::string key_hints_key_label(uint8_t code);
// The four move keys in force as labelled, up left down right: "WASD".
std::string key_hints_move_label();
// What Escape does, the last word of its line: "quit" until a host says.
void key_hints_set_escape(const char* word);
// That word now.
const char* key_hints_escape_word();
void key_hints_add();
