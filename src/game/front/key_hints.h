// The lines of the controls card that follow the player's machine, drawn by
// the game itself: "WASD: move" and "Z: undo" name the keys as the player's
// keyboard labels them (ZQSD and W on AZERTY, ,AOE and ; on Dvorak), and
// "Esc: quit" says what Escape does on the host ("Esc: pause" in a web page,
// which has nothing to quit to). The rest of the card is part of the frame
// picture.
#pragma once

// The controls card is centred at x = 90 below its top edge at y = 44; the
// move line is its second, one line and 7 pixels down, the undo line its
// third, two lines and 12 pixels down, the Escape line its sixth, five lines
// and 22 pixels down (world coordinates, y upwards; a line's top is the top
// edge less its gap and the lines above it).
constexpr float CARD_CENTRE_X = 90.0f;
constexpr float CARD_TOP = 44.0f;
constexpr float MOVE_LINE_GAP = 7.0f;
constexpr float UNDO_LINE_GAP = 12.0f;
constexpr float ESCAPE_LINE_GAP = 22.0f;

// The labels of the keys in the W, A, S, D and Z places, in that order, as the
// host's layout names them; anything the font cannot draw keeps its letter.
void key_hints_set_labels(const char* labels);
// Those labels now, "WASDZ" until a host says.
const char* key_hints_labels();
// What Escape does, the last word of its line: "quit" until a host says.
void key_hints_set_escape(const char* word);
// That word now.
const char* key_hints_escape_word();
void key_hints_add();
