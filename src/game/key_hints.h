// The lines of the controls card that follow the player's machine, drawn as
// the game runs: "WASD: move" and "Z: undo" name the keys as the player's
// keyboard labels them (ZQSD and W on AZERTY, ,AOE and ; on Dvorak), and
// "Esc: quit" says what Escape does on the host ("Esc: pause" in a web page,
// which has nothing to quit to). The rest of the card is part of the frame
// picture.
#pragma once

// The labels of the keys in the W, A, S, D and Z places, in that order, as the
// host's layout names them; anything the font cannot draw keeps its letter.
void key_hints_set_labels(const char* labels);
// What Escape does, the last word of its line: "quit" until a host says.
void key_hints_set_escape(const char* word);
void key_hints_add();
