// The movement line of the controls card, "WASD: move", drawn as the game runs
// so that it names the four keys as the player's keyboard labels them (ZQSD on
// AZERTY, ,AOE on Dvorak). The rest of the card is part of the frame picture.
#pragma once

// The labels of the keys in the W, A, S and D places, in that order, as the
// host's layout names them; anything the font cannot draw keeps its letter.
void key_hints_set_move_labels(const char* labels);
// The four labels in force ("WASD" until a host sets them).
const char* key_hints_move_labels();
void key_hints_add();
